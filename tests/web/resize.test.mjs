// A phone's page changes size under the game: opened upright and then turned sideways (most visits start so), or
// an address bar that hides. Whatever stands against the visible edges (the HUD's time, lives and answer button,
// mode selection's back button, the continue offer's close button) is then where a page opened at the new size
// shows it, inside what the player sees. Driven by the protocol on the page's own canvas (no size in the address).
import { test } from "node:test";
import assert from "node:assert/strict";
import { watch, waitForProtocol, command, dump, servedSite, openBrowser } from "./support.mjs";

const served = servedSite();

// The visible area of a page of this size, in content units: the 480 x 320 content area letterboxed in it.
function visibleArea({ width, height }) {
  const scale = Math.min(width / 480, height / 320);
  const x = (width / scale - 480) / 2, y = (height / scale - 320) / 2;
  return { xMin: -x, yMin: -y, xMax: 480 + x, yMax: 320 + y };
}

function boxOf(o) {
  return { xMin: o.x - o.w / 2, yMin: o.y - o.h / 2, xMax: o.x + o.w / 2, yMax: o.y + o.h / 2 };
}

function boxShowing(d, what) {
  const o = d.objects.find((obj) => obj.image === what || obj.text === what);
  assert.ok(o, `${what} is not on screen`);
  return boxOf(o);
}

// Plays from the sound prompt to the continue offer, and gives the boxes of what is anchored, each looked at on its
// screen once the page has its last size: the back button on mode selection, the HUD on Question1 and under the
// offer, the close button on the offer. The page takes the size `resized` gives (when it is given) at the moment
// `when` names.
const MOMENTS = ["load", "pregame", "offer"];
async function anchoredBoxes(opened, resized, when) {
  const browser = await openBrowser({ viewport: opened, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  try {
    const page = await browser.context.newPage();
    const problems = watch(page);
    await page.goto(`${served.server.url}?protocol&seed=7`);
    await waitForProtocol(page);
    const boxes = {};
    const at = async (now, look) => {
      if (resized && when === now) {
        await page.setViewportSize(resized);
        await page.waitForFunction((w) => canvas.width === w * 2, resized.width, { timeout: 5000 });
        await command(page, "wait 100");  // the game reads the page's resize with its next input
      }
      const d = await dump(page);
      if (MOMENTS.indexOf(now) >= MOMENTS.indexOf(when)) look(d);
      return d;
    };
    await at("load", () => {});
    await command(page, "wait 500", "tap 240 232", "wait 500", "tap 340 160", "wait 500");  // "No", "Play!"
    const d = await at("pregame", (d) => { boxes.back = boxShowing(d, "BackButton.png"); });
    assert.equal(d.scene, "pregame");

    await command(page, "tap 75 185", "wait 300");  // Normal
    assert.equal((await dump(page)).scene, "Question1");
    for (let miss = 0; miss < 10; ++miss) await command(page, "tap 20 300", "wait 100");
    await at("offer", (d) => {
      assert.equal(d.continueOffer, true, "ten misses bring the continue offer");
      boxes.close = boxShowing(d, "CloseButton.png");
      boxes.lives = boxShowing(d, "Lives: 0");
      boxes.answer = boxShowing(d, "AnswerButton.png");
      const time = boxOf(d.objects.find((o) => typeof o.text === "string" && o.text.startsWith("Time: ")));
      boxes.time = { xMin: time.xMin, yMin: time.yMin, xMax: time.xMin, yMax: time.yMax };  // left-aligned
    });
    assert.deepEqual(problems, []);
    return boxes;
  } finally {
    await browser.close();
  }
}

const cases = [
  { what: "opened upright, then turned sideways", opened: { width: 390, height: 844 },
    resized: { width: 844, height: 390 }, when: "load" },
  { what: "the address bar hides on mode selection", opened: { width: 667, height: 375 },
    resized: { width: 932, height: 430 }, when: "pregame" },
  { what: "the address bar hides under the continue offer", opened: { width: 667, height: 375 },
    resized: { width: 932, height: 430 }, when: "offer" },
];

for (const c of cases) {
  test(`${c.what}: the HUD and the buttons stand where a page opened at that size shows them`, async () => {
    const moved = await anchoredBoxes(c.opened, c.resized, c.when);
    const opened = await anchoredBoxes(c.resized, null, c.when);
    assert.deepEqual(Object.keys(moved).sort(), Object.keys(opened).sort());
    const area = visibleArea(c.resized);
    for (const [name, box] of Object.entries(moved)) {
      const want = opened[name];
      for (const side of ["xMin", "yMin", "xMax", "yMax"]) {
        assert.ok(Math.abs(box[side] - want[side]) < 0.5,
          `${name}: ${side} ${box[side]}, opened at that size ${want[side]}`);
      }
      assert.ok(box.xMin >= area.xMin - 0.01 && box.xMax <= area.xMax + 0.01 &&
                box.yMin >= area.yMin - 0.01 && box.yMax <= area.yMax + 0.01,
        `${name} ${JSON.stringify(box)} lies outside the visible area ${JSON.stringify(area)}`);
    }
  });
}
