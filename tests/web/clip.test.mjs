// The menu's clip plays in the page from the web edition's video file, through the browser's own decoder: a new
// picture as the game's time goes on, the last one held once the clip has reached its end, and the menu going on
// under it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { watch, waitForProtocol, command, dump, screenshotPixels, servedSite } from "./support.mjs";

const served = servedSite({ browser: true });

// Two animation frames: the picture of the game's latest step is on the canvas.
const drawn = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

// The decoder done seeking to the game's time, and that picture drawn into the game's texture (what the decoder
// says otherwise, for the failure's message). The page draws first, which asks the decoder for the game's time.
async function settled(page, file) {
  await drawn(page);
  const state = (file) => {
    const v = (Module.zorbicVideos || {})[file];
    const el = v && v.element;
    return el && { drawnAt: v.drawnAt, seeking: el.seeking, ready: el.readyState, time: el.currentTime,
      error: el.error && el.error.message };
  };
  await page.waitForFunction((file) => {
    const v = (Module.zorbicVideos || {})[file];
    return v && v.element && !v.element.seeking && v.element.readyState >= 2 && v.drawnAt === v.element.currentTime;
  }, file, { timeout: 5000 }).catch(async (e) => {
    throw new Error(`the clip's picture never settled: ${JSON.stringify(await page.evaluate(state, file))}`,
      { cause: e });
  });
}

// The clip's box read as a grid of points.
async function clipPoints(page, clip) {
  await drawn(page);
  const pixels = await screenshotPixels(page);
  const points = [];
  for (let gx = 1; gx < 6; gx++) {
    for (let gy = 1; gy < 6; gy++) {
      points.push(pixels.at(clip.x - clip.w / 2 + (clip.w * gx) / 6, clip.y - clip.h / 2 + (clip.h * gy) / 6));
    }
  }
  return JSON.stringify(points);
}

// The page's decoder of a clip's video file: where it is, and whether it runs.
const decoder = (page, file) => page.evaluate((file) => {
  const v = (Module.zorbicVideos || {})[file];
  const el = v && v.element;
  return el ? { time: el.currentTime, duration: el.duration, paused: el.paused, width: el.videoWidth } : null;
}, file);

test("the menu's clip plays from its video, a new picture as its time goes on, the last one held", async () => {
  const page = await served.browser.context.newPage();
  const problems = watch(page);
  await page.goto(`${served.server.url}?protocol&seed=1&size=960x640`);
  await waitForProtocol(page);
  // "No" on the sound prompt; the screenshot gives the page its renderer, which then draws every frame.
  await command(page, "wait 500", "tap 240 232", "wait 500", "screenshot /tmp/clip.png");
  const menu = await dump(page);
  assert.equal(menu.scene, "menu");
  const clip = menu.objects.find((o) => o.kind === "video");
  assert.ok(clip, "the menu shows its clip");

  // The clip is the video file, not frames, and the page decodes it.
  await page.waitForFunction(() => Object.keys(Module.zorbicVideos || {}).length > 0);
  const file = await page.evaluate(() => Object.keys(Module.zorbicVideos).find((f) => f.endsWith("/PromoClip/clip.webm")));
  assert.ok(file, "the menu's clip is drawn from its video file");
  const folder = file.slice(0, file.lastIndexOf("/"));
  const carried = await page.evaluate((folder) => FS.readdir(folder).filter((n) => !n.startsWith(".")).sort(), folder);
  assert.deepEqual(carried, ["clip.json", "clip.webm"], "the web edition carries the video, no frames");

  // Four moments a quarter of a second apart (three of the clip's twelve frames a second): each a new picture.
  const samples = [], times = [];
  for (let i = 0; i < 4; i++) {
    if (i > 0) await command(page, "wait 250");
    await settled(page, file);
    samples.push(await clipPoints(page, clip));
    times.push((await decoder(page, file)).time);
  }
  for (let i = 1; i < samples.length; i++) {
    assert.notEqual(samples[i], samples[i - 1], `the clip shows a new picture after ${i * 250} ms`);
    // On the protocol's clock the decoder is held at the game's time, which moved a quarter of a second.
    assert.ok(Math.abs(times[i] - times[i - 1] - 0.25) < 0.01, `the decoder went from ${times[i - 1]} to ${times[i]}`);
  }
  const playing = await decoder(page, file);
  assert.ok(playing.width > 0, "the browser decoded the video");
  assert.equal(playing.paused, true, "the game's clock, not the decoder's, moves the clip");

  // Past its end the clip stops on its last picture, and stays there.
  await command(page, "wait 7000");
  await settled(page, file);
  const last = await clipPoints(page, clip);
  await command(page, "wait 500");
  await settled(page, file);
  assert.equal(await clipPoints(page, clip), last, "the clip holds its last picture");
  const ended = await decoder(page, file);
  assert.ok(Math.abs(ended.time - 8) < 0.02, `the decoder stopped at the clip's end, not ${ended.time}`);
  assert.notEqual(last, samples[0]);
  assert.equal((await dump(page)).scene, "menu");
  assert.deepEqual(problems, []);
  await page.close();
});

// A click at a point of the 480 x 320 picture, letterboxed in the viewport.
async function click(page, x, y) {
  const size = page.viewportSize();
  const scale = Math.min(size.width / 480, size.height / 320);
  await page.mouse.click((size.width - 480 * scale) / 2 + x * scale, (size.height - 320 * scale) / 2 + y * scale);
}

test("played on the real clock, the decoder runs the menu's clip by itself, along with the game", async () => {
  const page = await served.browser.context.newPage();
  const problems = watch(page);
  await page.goto(served.server.url);
  await page.waitForFunction(() => typeof zorbicStarted != "undefined" && zorbicStarted, null, { timeout: 30000 });
  await page.waitForTimeout(1000);
  await click(page, 240, 232);  // "No" on the sound prompt
  await page.waitForTimeout(1000);
  await page.keyboard.press("Escape");  // the controls card, over the menu and its clip
  const file = await page.waitForFunction(
    () => Object.keys(Module.zorbicVideos || {}).find((f) => f.endsWith("/PromoClip/clip.webm")), null,
    { timeout: 10000 }).then((h) => h.jsonValue());
  await page.waitForFunction((file) => !Module.zorbicVideos[file].element.paused, file, { timeout: 10000 });
  const first = await decoder(page, file);
  await page.waitForTimeout(1000);
  const later = await decoder(page, file);
  assert.equal(later.paused, false, "the decoder plays the clip");
  assert.ok(later.time - first.time > 0.5 && later.time - first.time < 1.5,
    `a second later the clip went from ${first.time} to ${later.time}`);
  // The clip reaches its end (it started at its 2-second mark) and stops there with the game's own clock.
  await page.waitForFunction((file) => Module.zorbicVideos[file].element.paused, file, { timeout: 15000 });
  assert.ok(Math.abs((await decoder(page, file)).time - 8) < 0.3, "stopped at the clip's end");
  assert.deepEqual(problems, []);
  await page.close();
});
