// Starts the game on the page: hands the canvas to the engine, loads the build's script, and sets up what a phone
// needs around it (landscape, lasting storage, the offline copy). Loaded from the page as a file of its own, since
// the page allows no inline script.
"use strict";

(function () {
  // Written by the build: every file's version, a hash of its content. A file is asked for by name and version, so
  // a page never mixes the files of two builds, and a file that did not change keeps its address (and stays in the
  // browser's caches) from one build to the next.
  const VERSIONS = {};
  const versioned = (file) => (VERSIONS[file] ? file + "?v=" + VERSIONS[file] : file);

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

  // After the first visit the service worker serves the whole game, so it plays with no network. It is registered
  // once the game has started, when the page has fetched every file it needs: the worker then takes them from the
  // browser's HTTP cache instead of downloading them a second time. Every visit asks the server for the worker
  // again, so a new build is seen at once (and kept in place of the old one).
  function keepOfflineCopy() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register("sw.js")
      .then((registration) => registration.active && registration.update())
      .catch(() => {});
  }

  window.Module = Object.assign(window.Module || {}, {
    canvas: canvas,
    locateFile: (path) => versioned(path),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  });
  const postRun = window.Module.postRun;
  window.Module.postRun = [].concat(postRun || [], keepOfflineCopy);

  // The asset package's loader first (it registers the download the game waits for), then the game: both are
  // fetched at once and run in this order.
  for (const file of ["zorbic.data.js", "zorbic.js"]) {
    const script = document.createElement("script");
    script.src = versioned(file);
    script.async = false;
    document.body.appendChild(script);
  }
})();
