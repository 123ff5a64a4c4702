// The phone's own motion answers the riddles that ask for it: a shake makes it snow on Question1, and the phone
// turned over finds the North Pole on Question10. The readings are the page's devicemotion events.
import { test } from "node:test";
import assert from "node:assert/strict";
import { watch, waitForProtocol, command, dump, START_RUN, servedSite } from "./support.mjs";

const served = servedSite({ browser: { viewport: { width: 844, height: 390 }, isMobile: true, hasTouch: true } });

const G = 9.80665;

// Readings of accelerationIncludingGravity (m/s^2, the device's axes), one every 16 ms, as a phone sends them.
async function motion(page, readings) {
  await page.evaluate(async (list) => {
    for (const [x, y, z] of list) {
      window.dispatchEvent(new DeviceMotionEvent("devicemotion", {
        accelerationIncludingGravity: { x, y, z }, acceleration: { x: 0, y: 0, z: 0 },
        rotationRate: { alpha: 0, beta: 0, gamma: 0 }, interval: 16,
      }));
      await new Promise((r) => setTimeout(r, 16));
    }
  }, readings);
}

// The push that holds the phone up, in its own axes, held as the page is shown (screen.orientation.angle): the
// top of the picture points along (sin a, cos a) in the device's x and y.
async function held(page, upsideDown) {
  const angle = await page.evaluate(() => screen.orientation?.angle ?? 0);
  const a = (angle * Math.PI) / 180;
  const s = upsideDown ? -G : G;
  return [Math.sin(a) * s, Math.cos(a) * s, 0];
}

async function openRun(page) {
  await page.goto(`${served.server.url}?protocol&seed=2&size=844x390`);
  await waitForProtocol(page);
  await command(page, ...START_RUN);
  assert.equal((await dump(page)).scene, "Question1");
}

test("a shake of the phone makes it snow on Question1, and holding it still does not", async () => {
  const page = await served.browser.context.newPage();
  const problems = watch(page);
  await openRun(page);
  const upright = await held(page, false);
  await motion(page, Array(20).fill(upright));
  await command(page, "wait 3000");
  assert.equal((await dump(page)).scene, "Question1", "a phone held still is no shake");

  // A hard jolt back and forth, as a hand shakes a phone.
  await motion(page, [upright, [25, upright[1], 5], [-25, upright[1], -5], upright, upright]);
  await command(page, "wait 2600");
  assert.equal((await dump(page)).scene, "Question2");
  assert.deepEqual(problems, []);
});

test("the phone turned over finds the North Pole on Question10, and held the right way up it does not", async () => {
  const page = await served.browser.context.newPage();
  await openRun(page);
  await command(page, "goto Question10", "wait 300");
  assert.equal((await dump(page)).scene, "Question10");
  await motion(page, Array(10).fill(await held(page, false)));
  await command(page, "wait 3000");
  assert.equal((await dump(page)).scene, "Question10", "held upright, the South Pole stays");

  await motion(page, Array(10).fill(await held(page, true)));
  await command(page, "wait 3000");
  assert.equal((await dump(page)).scene, "Question11");
});
