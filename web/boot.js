// Starts the game on the page: hands the canvas to the engine, loads the build's script, and sets up what a phone
// needs around it (landscape, lasting storage, the offline copy). Loaded from the page as a file of its own, since
// the page allows no inline script.
"use strict";

(function () {
  // The build stamps its version on this script's address; every file of the build is asked for with it, so a page
  // never mixes the files of two builds.
  const self = document.currentScript;
  const build = self ? new URL(self.src).searchParams.get("v") || "" : "";
  const versioned = (file) => (build ? file + "?v=" + encodeURIComponent(build) : file);

  const canvas = document.getElementById("canvas");
  // A long press must not open the browser's menu over the game, nor a pinch zoom the page.
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  for (const type of ["gesturestart", "gesturechange", "dblclick"]) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }

  // Landscape is asked for by the manifest; where the browser lets a page lock it (installed, or full screen), the
  // first touch asks once more. Browsers that refuse say so by rejecting, which is not an error here.
  function lockLandscape() {
    const orientation = screen.orientation;
    if (orientation && typeof orientation.lock === "function") {
      orientation.lock("landscape").catch(() => {});
    }
  }
  window.addEventListener("pointerdown", lockLandscape, { once: true, capture: true });

  // The save lives in this site's storage: ask the browser not to clear it when space runs short.
  if (navigator.storage && typeof navigator.storage.persist === "function") {
    navigator.storage.persist().catch(() => {});
  }

  // After the first visit the service worker serves the whole game, so it plays with no network. Every visit
  // asks the server for the worker again, so a new build is seen at once (and kept in place of the old one).
  if ("serviceWorker" in navigator && window.isSecureContext) {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js")
        .then((registration) => registration.active && registration.update())
        .catch(() => {});
    });
  }

  window.Module = Object.assign(window.Module || {}, {
    canvas: canvas,
    locateFile: (path) => versioned(path),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  });

  // The asset package's loader first (it registers the download the game waits for), then the game: both are
  // fetched at once and run in this order.
  for (const file of ["zorbic.data.js", "zorbic.js"]) {
    const script = document.createElement("script");
    script.src = versioned(file);
    script.async = false;
    document.body.appendChild(script);
  }
})();
