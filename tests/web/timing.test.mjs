// How quickly the page starts and how smoothly it plays, in headless Chromium from this machine, each against the
// display's own pace measured in the same run on an empty page. The figures are printed for the README.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { requireSite, startServer, openBrowser, waitForProtocol, waitForPicture, command, dump, looks,
  START_RUN } from "./support.mjs";

let server, browser, refresh;
before(async () => {
  requireSite();
  server = await startServer();
  browser = await openBrowser();
  const page = await browser.context.newPage();
  await page.goto("about:blank");
  refresh = median(await frameIntervals(page, 3000));
  await page.close();
  console.log(`display refresh: ${refresh.toFixed(2)} ms a frame`);
});
after(async () => {
  await browser?.close();
  await server?.stop();
});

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

test("the sound prompt's first frame is drawn within 2 s of navigation", async () => {
  const page = await browser.context.newPage();
  // The first drawing call the game makes: its first frame, which is the sound prompt.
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
  await page.goto(server.url);
  await page.waitForFunction(() => window.__firstDraw !== null, null, { timeout: 10000 });
  const first = await page.evaluate(() => window.__firstDraw);
  await waitForPicture(page, (p) => looks.red(p.at(200, 160)) && looks.sky(p.at(40, 200)), "the sound prompt");
  console.log(`first frame of the sound prompt: ${first.toFixed(0)} ms after navigation`);
  assert.ok(first <= 2000, `${first.toFixed(0)} ms`);
});

test("Question15 plays at the display's pace for 10 s", async () => {
  const page = await browser.context.newPage();
  await page.goto(`${server.url}?protocol&seed=5&size=960x640`);
  await waitForProtocol(page);
  await command(page, ...START_RUN, "goto Question15", "wait 500");
  assert.equal((await dump(page)).scene, "Question15");
  // One 1/60 s step in every animation frame, as the played page takes them, with the picture drawn each frame.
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
  const gaps = pairs.map(([gap]) => gap);
  const settled = pairs.filter(([, at]) => at > 1000).map(([gap]) => gap);
  const mid = median(gaps);
  const worst = Math.max(...settled);
  console.log(`Question15: median frame ${mid.toFixed(2)} ms (refresh ${refresh.toFixed(2)} ms), ` +
    `longest after the first second ${worst.toFixed(1)} ms, ${gaps.length} frames`);
  assert.ok(Math.abs(mid - refresh) <= 1, `median ${mid.toFixed(2)} ms against ${refresh.toFixed(2)} ms`);
  assert.ok(worst <= 50, `a frame of ${worst.toFixed(1)} ms`);
});
