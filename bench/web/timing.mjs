// The web edition's delivery, start and frame costs in headless Chromium from this machine, each against a floor
// measured in the same run where one exists. Run by `make bench-web`; prints a table with the goals:
//   first visit, bytes served (every file once)                      at most 6.0 MB
//   first frame of the sound prompt, by CPU slowdown and density    at most 0.8 s at 4x slowdown, 3x density
//   Question15 and Question40 drawn at 6x slowdown, 2x density:
//     main thread's busy time a frame (median, p95)                  p95 at most 3 ms
//     dropped frames over 10 s                                       none
//   a change of scene at 1x slowdown, its first frame drawn          within one refresh
// The frames are measured on the protocol page once a screenshot has given it its renderer: from then on it draws
// the game in every animation frame, as the played page does, and a "frames 1" command in each animation frame
// steps it at the played page's pace. The busy time is the time spent in the page's animation-frame callbacks (the
// step and the drawing calls), what the main thread owes every frame.
import { requireSite, startServer, openBrowser, waitForProtocol, waitForPicture, command, dump, looks,
  START_RUN } from "../../tests/web/support.mjs";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

const median = (values) => quantile(values, 0.5);
function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * q))];
}

// Each animation frame's callbacks timed, and the first drawing call noted: installed before the page's scripts.
function instrument() {
  window.__firstDraw = null;
  window.__busy = [];
  for (const proto of [WebGLRenderingContext.prototype, WebGL2RenderingContext.prototype]) {
    for (const name of ["drawArrays", "drawElements"]) {
      const draw = proto[name];
      proto[name] = function (...args) {
        if (window.__firstDraw === null) window.__firstDraw = performance.now();
        window.__draws = (window.__draws || 0) + 1;
        return draw.apply(this, args);
      };
    }
  }
  // Each entry: the frame's time, the callback's milliseconds, and whether it is the benchmark's own callback.
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    const start = performance.now();
    try {
      callback(t);
    } finally {
      window.__busy.push([t, performance.now() - start, !!callback.bench]);
    }
  });
  window.benchFrame = (callback) => {
    callback.bench = true;
    return window.requestAnimationFrame(callback);
  };
}

// The display's refresh on an empty page: the floor of every frame figure.
async function refreshInterval(browser) {
  const page = await browser.context.newPage();
  await page.goto("about:blank");
  const gaps = await page.evaluate(() => new Promise((resolve) => {
    const times = [];
    const tick = (t) => {
      times.push(t);
      if (t - times[0] < 3000) requestAnimationFrame(tick);
      else resolve(times.slice(1).map((v, i) => v - times[i]));
    };
    requestAnimationFrame(tick);
  }));
  await page.close();
  return median(gaps);
}

async function throttle(page, rate) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate });
  return cdp;
}

// A first visit in a profile of its own, at a density and a CPU slowdown: milliseconds from navigation to the first
// drawing call (the sound prompt's frame), and the bytes the server sent until the offline copy was whole.
async function firstVisit(density, slowdown, withBytes) {
  const logs = mkdtempSync(path.join(tmpdir(), "zorbic-bench-"));
  const server = await startServer(undefined, 0, { log: path.join(logs, "requests.log") });
  const browser = await openBrowser({ viewport: { width: 667, height: 375 }, deviceScaleFactor: density });
  try {
    const page = await browser.context.newPage();
    await page.addInitScript(instrument);
    await throttle(page, slowdown);
    await page.goto(server.url);
    await page.waitForFunction(() => window.__firstDraw !== null, null, { timeout: 60000 });
    const first = await page.evaluate(() => window.__firstDraw);
    await waitForPicture(page, (p) => looks.red(p.at(200, 160)) && looks.sky(p.at(40, 200)), "the sound prompt", 60000);
    let bytes = null, files = null;
    if (withBytes) {
      await page.waitForFunction(async () => !!navigator.serviceWorker.controller && (await caches.keys()).length === 1,
        null, { timeout: 60000, polling: 250 });
      const requests = server.requests();
      bytes = requests.reduce((sum, r) => sum + r.bytes, 0);
      files = requests.length;
    }
    return { first, bytes, files };
  } finally {
    await browser.close();
    await server.stop();
    rmSync(logs, { recursive: true, force: true });
  }
}

// The protocol page at a density, drawing: the run started, the scene reached, a screenshot taken for the renderer.
async function drawingPage(browser, url, scene) {
  const page = await browser.context.newPage();
  await page.addInitScript(instrument);
  await page.goto(`${url}?protocol&seed=5&size=1334x750`);
  await waitForProtocol(page);
  await command(page, ...START_RUN, `goto ${scene}`, "wait 500", "screenshot /tmp/bench.png");
  if ((await dump(page)).scene !== scene) throw new Error(`${scene} was not reached`);
  return page;
}

// One 1/60 s step in every animation frame for 10 s, the picture drawn each frame: each frame's busy time and the
// frames the display had to drop (an interval of k refreshes drops k - 1).
async function steadyPlay(page, refresh) {
  const frames = await page.evaluate((span) => new Promise((resolve) => {
    const times = [];
    window.__busy = [];
    const tick = (t) => {
      window.zorbic.command("frames 1");
      times.push(t);
      if (t - times[0] < span) requestAnimationFrame(tick);
      else resolve({ times, busy: window.__busy });
    };
    requestAnimationFrame(tick);
  }), 10000);
  // The busy time of each frame: every callback of that frame (the game's draw and the step above).
  const perFrame = new Map();
  for (const [t, ms] of frames.busy) perFrame.set(t, (perFrame.get(t) || 0) + ms);
  const busy = [...perFrame.values()];
  let dropped = 0;
  for (let i = 1; i < frames.times.length; i++) {
    dropped += Math.max(0, Math.round((frames.times[i] - frames.times[i - 1]) / refresh) - 1);
  }
  return { busy, dropped, frames: frames.times.length };
}

// Scene changes at 1x: for each scene, the command that changes to it and the game's first animation frame after
// it (the frame that draws the new scene), against one refresh.
async function sceneChanges(page, scenes) {
  const spans = [];
  for (const scene of scenes) {
    const ms = await page.evaluate((name) => new Promise((resolve) => {
      window.benchFrame(() => {
        // The change happens at the next step of the protocol's clock.
        const start = performance.now();
        window.zorbic.command(`goto ${name}`);
        window.zorbic.command("frames 1");
        const made = performance.now() - start;
        window.__busy = [];
        // Two frames on, the game's next frame has been drawn, whichever callback ran first.
        window.benchFrame(() => window.benchFrame(() => {
          const game = window.__busy.find(([, , bench]) => !bench);
          resolve(game ? made + game[1] : NaN);
        }));
      });
    }), scene);
    spans.push([scene, ms]);
  }
  return spans;
}

requireSite();
const rows = [];
const row = (what, value, goal = "", met = "") => rows.push([what, value, goal, met]);
const browser = await openBrowser();
let refresh;
try {
  refresh = await refreshInterval(browser);
} finally {
  await browser.close();
}
row("display refresh (floor)", `${refresh.toFixed(2)} ms`);

const visit = await firstVisit(2, 1, true);
row(`first visit, bytes served (${visit.files} requests, every file once)`, `${(visit.bytes / 1e6).toFixed(2)} MB`,
  "<= 6.0 MB", visit.bytes <= 6.0e6);

for (const density of [2, 3]) {
  for (const slowdown of [1, 4, 6]) {
    const firsts = [];
    for (let i = 0; i < 3; i++) firsts.push((await firstVisit(density, slowdown, false)).first);
    const first = median(firsts);
    const goal = density === 3 && slowdown === 4;
    row(`first frame, ${slowdown}x slowdown, ${density}x density (median of 3)`, `${first.toFixed(0)} ms`,
      goal ? "<= 800 ms" : "", goal ? first <= 800 : "");
  }
}

const server = await startServer();
try {
  for (const density of [2, 3]) {
    const played = await openBrowser({ viewport: { width: 667, height: 375 }, deviceScaleFactor: density });
    try {
      for (const scene of ["Question15", "Question40"]) {
        const page = await drawingPage(played, server.url, scene);
        const cdp = await throttle(page, 6);
        const drawsBefore = await page.evaluate(() => window.__draws || 0);
        const { busy, dropped, frames } = await steadyPlay(page, refresh);
        const draws = (await page.evaluate(() => window.__draws || 0)) - drawsBefore;
        await cdp.detach();
        const p95 = quantile(busy, 0.95);
        row(`${scene}, 6x slowdown, ${density}x: busy a frame, median / p95 (${frames} frames, ${draws} draws)`,
          `${median(busy).toFixed(2)} / ${p95.toFixed(2)} ms`, "p95 <= 3 ms", p95 <= 3);
        row(`${scene}, 6x slowdown, ${density}x: frames dropped in 10 s`, `${dropped}`,
          density === 2 ? "0" : "", density === 2 ? dropped === 0 : "");
        await page.close();
      }
      if (density === 2) {
        const page = await drawingPage(played, server.url, "Question1");
        const scenes = ["menu", "pregame", ...Array.from({ length: 45 }, (_, i) => `Question${i + 1}`)];
        const spans = await sceneChanges(page, scenes);
        const worst = spans.reduce((a, b) => (b[1] > a[1] ? b : a));
        const within = spans.filter(([, ms]) => ms <= refresh).length;
        row(`change of scene, 1x, 2x: made and first drawn, median (${spans.length} scenes)`,
          `${median(spans.map(([, ms]) => ms)).toFixed(1)} ms`);
        row(`change of scene: worst (${worst[0]}); within one refresh`, `${worst[1].toFixed(1)} ms; ${within}/${spans.length}`,
          `<= ${refresh.toFixed(1)} ms`, worst[1] <= refresh);
        await page.close();
      }
    } finally {
      await played.close();
    }
  }
} finally {
  await server.stop();
}

for (const [what, value, goal, met] of rows) {
  console.log(`${what.padEnd(78)} ${value.padStart(16)}  ${goal.padEnd(14)} ${met === "" ? "" : met ? "met" : "MISSED"}`);
}
