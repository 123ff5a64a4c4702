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

// The page's orientation as a phone's browser shows it: 90 with the phone's top to the left, 270 to the right.
// The DevTools session that sets it is kept with the page: the setting ends with the session.
const sessions = new WeakMap();
async function showPage(page, angle) {
  if (!sessions.has(page)) sessions.set(page, await page.context().newCDPSession(page));
  await sessions.get(page).send("Emulation.setDeviceMetricsOverride", {
    width: 844, height: 390, deviceScaleFactor: 1, mobile: true,
    screenOrientation: { type: angle === 270 ? "landscapeSecondary" : "landscapePrimary", angle },
  });
  await page.waitForFunction((a) => screen.orientation.angle === a, angle, { timeout: 5000 });
}

// The phone turned over in the picture's plane, from held the right way up at `from` degrees, a reading each two
// steps; the browser turns the page to the other landscape half way, as most do.
async function turnOver(page, from) {
  const start = (from * Math.PI) / 180;
  for (let turn = 0; turn <= 180; turn += 15) {
    if (turn === 90) await showPage(page, from === 90 ? 270 : 90);
    const a = start + (turn * Math.PI) / 180;
    await motion(page, [[Math.sin(a) * G, Math.cos(a) * G, 0]]);
    await command(page, "frames 2");
  }
}

test("turned over, the phone finds the North Pole on Question10 also when the page turns with it half way, and " +
  "the next scene starts from the phone as it is held then", async () => {
  const page = await served.browser.context.newPage();
  const problems = watch(page);
  await openRun(page);
  await showPage(page, 90);
  await command(page, "goto Question10", "wait 300");
  await motion(page, Array(5).fill(await held(page, false)));
  await command(page, "wait 500");
  assert.equal((await dump(page)).scene, "Question10");

  await turnOver(page, 90);
  assert.equal(await page.evaluate(() => screen.orientation.angle), 270);
  await command(page, "wait 3000");
  assert.equal((await dump(page)).scene, "Question11");

  // Held the new way round, the phone is the right way up for the next scene; turned over again, with the page
  // turning back, it solves it once more.
  await command(page, "goto Question10", "wait 300");
  await motion(page, Array(5).fill(await held(page, false)));
  await command(page, "wait 3000");
  assert.equal((await dump(page)).scene, "Question10", "held the right way up for the page it began on");
  await turnOver(page, 270);
  await command(page, "wait 3000");
  assert.equal((await dump(page)).scene, "Question11");
  assert.deepEqual(problems, []);
});
