// The web edition's start and frame times in headless Chromium from this machine, each against the display's own
// pace measured in the same run on an empty page (the floor). Run by `make bench-web`; prints a table with the goals:
//   first frame of the sound prompt after navigation   at most 2 s
//   Question15, median frame interval over 10 s         within 1 ms of the display's refresh
//   Question15, longest frame after the first second    at most 50 ms
import { requireSite, startServer, openBrowser, waitForProtocol, waitForPicture, command, dump, looks,
  START_RUN } from "../../tests/web/support.mjs";

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The animation frames' intervals over a span of the page's time.
function frameIntervals(page, ms) {
  return page.evaluate((span) => new Promise((resolve) => {
    const times = [];
    const tick = (t) => {
      times.push(t);
      if (t - times[0] < span) requestAnimationFrame(tick);
      else resolve(times.slice(1).map((v, i) => v - times[i]));
    };
    requestAnimationFrame(tick);
  }), ms);
}

// Milliseconds from navigation to the game's first drawing call: its first frame, which is the sound prompt.
async function firstFrame(browser, url) {
  const page = await browser.context.newPage();
  await page.addInitScript(() => {
    window.__firstDraw = null;
    for (const proto of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
      for (const name of ["drawArrays", "drawElements"]) {
        const draw = proto[name];
        proto[name] = function (...args) {
          if (window.__firstDraw === null) window.__firstDraw = performance.now();
          return draw.apply(this, args);
        };
      }
    }
  });
  await page.goto(url);
  await page.waitForFunction(() => window.__firstDraw !== null, null, { timeout: 20000 });
  const first = await page.evaluate(() => window.__firstDraw);
  await waitForPicture(page, (p) => looks.red(p.at(200, 160)) && looks.sky(p.at(40, 200)), "the sound prompt");
  await page.close();
  return first;
}

// Question15 for 10 s: one 1/60 s step in every animation frame, as the played page takes them, with the picture
// drawn each frame. Gives every interval and when it ended.
async function steadyPlay(browser, url) {
  const page = await browser.context.newPage();
  await page.goto(`${url}?protocol&seed=5&size=960x640`);
  await waitForProtocol(page);
  await command(page, ...START_RUN, "goto Question15", "wait 500");
  if ((await dump(page)).scene !== "Question15") throw new Error("Question15 was not reached");
  const pairs = await page.evaluate((span) => new Promise((resolve) => {
    const times = [];
    const tick = (t) => {
      window.zorbic.command("frames 1");
      times.push(t);
      if (t - times[0] < span) requestAnimationFrame(tick);
      else resolve(times.slice(1).map((v, i) => [v - times[i], v - times[0]]));
    };
    requestAnimationFrame(tick);
  }), 10000);
  await page.close();
  return pairs;
}

requireSite();
const server = await startServer();
const browser = await openBrowser();
try {
  const blank = await browser.context.newPage();
  await blank.goto("about:blank");
  const refresh = median(await frameIntervals(blank, 3000));
  await blank.close();

  // Each a first visit: a browser profile of its own, with nothing cached and no service worker yet.
  const firsts = [];
  for (let i = 0; i < 3; i++) {
    const fresh = await openBrowser();
    try {
      firsts.push(await firstFrame(fresh, server.url));
    } finally {
      await fresh.close();
    }
  }
  const first = median(firsts);
  const pairs = await steadyPlay(browser, server.url);
  const mid = median(pairs.map(([gap]) => gap));
  const worst = Math.max(...pairs.filter(([, at]) => at > 1000).map(([gap]) => gap));

  const rows = [
    ["display refresh (floor)", `${refresh.toFixed(2)} ms`, "", ""],
    ["first frame of the sound prompt (median of 3)", `${first.toFixed(0)} ms`, "<= 2000 ms", first <= 2000],
    ["Question15 median frame", `${mid.toFixed(2)} ms`, `${refresh.toFixed(2)} +- 1 ms`, Math.abs(mid - refresh) <= 1],
    ["Question15 longest frame after 1 s", `${worst.toFixed(1)} ms`, "<= 50 ms", worst <= 50],
  ];
  for (const [what, value, goal, met] of rows) {
    console.log(`${what.padEnd(48)} ${value.padStart(10)}  ${goal.padEnd(18)} ${met === "" ? "" : met ? "met" : "MISSED"}`);
  }
  console.log(`(${pairs.length} frames of Question15; first frames ${firsts.map((f) => f.toFixed(0)).join(", ")} ms)`);
} finally {
  await browser.close();
  await server.stop();
}
