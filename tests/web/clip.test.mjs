// The menu's clip plays in the page: its frames, in the form the web edition carries them, are drawn one after
// another, and the menu goes on under it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { watch, waitForProtocol, command, dump, screenshotPixels, servedSite } from "./support.mjs";

const served = servedSite({ browser: true });

// Two animation frames: the picture of the game's latest step is on the canvas.
const drawn = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

test("the menu's clip plays in the page, a new frame drawn as its time goes on", async () => {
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

  // A grid of points inside the clip's box, read at four moments a quarter of a second apart (three frames of
  // the clip's twelve a second).
  const samples = [];
  for (let i = 0; i < 4; i++) {
    if (i > 0) await command(page, "wait 250");
    await drawn(page);
    const pixels = await screenshotPixels(page);
    const points = [];
    for (let gx = 1; gx < 6; gx++) {
      for (let gy = 1; gy < 6; gy++) {
        points.push(pixels.at(clip.x - clip.w / 2 + (clip.w * gx) / 6, clip.y - clip.h / 2 + (clip.h * gy) / 6));
      }
    }
    samples.push(JSON.stringify(points));
  }
  for (let i = 1; i < samples.length; i++) {
    assert.notEqual(samples[i], samples[i - 1], `the clip shows a new frame after ${i * 250} ms`);
  }
  assert.equal((await dump(page)).scene, "menu");
  assert.deepEqual(problems, []);
  await page.close();
});
