// Two tabs of the game in one browser: the newest plays. An older tab writes its save, stands down with its card,
// and never writes again, hidden or closed, so a run finished in the newer tab stays in the store; a tap on the
// older tab's card takes the game back, with that run, and the newer tab stands down in turn.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openBrowser, watch, waitForProtocol, command, dump, START_RUN, servedSite, storeContents } from "./support.mjs";

const served = servedSite();

const address = () => `${served.server.url}?protocol&seed=3&size=960x640`;
const CARD = "Playing in another tab. Tap to play here.";
const RUN_KEYS = ["ModeMirror", "BestTime40", "PlayerCurrency", "LifetimeCurrency"];

async function openTab(context) {
  const page = await context.newPage();
  const problems = watch(page);
  await page.goto(address());
  await waitForProtocol(page);
  return { page, problems };
}

// A Normal run finished: straight to the last question, and Rudolph fed his three carrots.
async function finishARun(page) {
  await command(page, ...START_RUN, "goto Question45", "wait 100", "tap 350 230", "wait 300",
    "drag 70 165 350 165", "drag 120 165 350 165", "drag 170 165 350 165", "wait 400");
  const d = await dump(page);
  assert.equal(d.scene, "gamecomplete");
  assert.equal(d.save.ModeMirror, 1);
  return d.save;
}

// The save as the store holds it.
async function storedSave(page) {
  return JSON.parse(atob((await storeContents(page))["/documents/savefile2.mdk"]));
}

async function expectCard(page) {
  const card = page.locator("#elsewhere");
  await card.waitFor({ state: "visible", timeout: 10000 });
  assert.equal((await card.innerText()).trim(), CARD);
}

// The page hidden as a phone hides it when the player switches tabs: the game is told as it would be.
const hide = (page) => page.evaluate(() => {
  Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
  document.dispatchEvent(new Event("visibilitychange"));
  window.dispatchEvent(new Event("pagehide"));
});

const olderTabEnds = [
  { what: "hidden", end: (older) => hide(older.page) },
  { what: "closed", end: (older) => older.page.close({ runBeforeUnload: true }) },
];

for (const { what, end } of olderTabEnds) {
  test(`an older tab on the sound prompt, ${what} after a run in the newer tab, writes nothing over it`, async () => {
    const browser = await openBrowser();
    try {
      const older = await openTab(browser.context);
      assert.equal((await dump(older.page)).scene, "soundsscreen");

      const newer = await openTab(browser.context);
      await expectCard(older.page);
      // The older tab wrote its save before it stood down: the newer one read its launch.
      assert.equal((await dump(newer.page)).save.AppLaunchCount, 2);
      assert.match((await command(older.page, "dump"))[0], /^line \d+: the game is playing in another tab$/);

      const run = await finishARun(newer.page);
      await end(older);
      const stored = await storedSave(newer.page);
      for (const key of RUN_KEYS) assert.equal(stored[key], run[key], `${key} in the store`);

      if (what === "hidden") {
        // A tap on the card: the older tab plays again, with the newer tab's run, and the newer one stands down.
        await Promise.all([older.page.waitForNavigation(), older.page.locator("#elsewhere").click()]);
        await waitForProtocol(older.page);
        const back = (await dump(older.page)).save;
        for (const key of RUN_KEYS) assert.equal(back[key], run[key], `${key} after the tap`);
        await expectCard(newer.page);
        assert.deepEqual(older.problems, []);
      } else {
        const next = await openTab(browser.context);
        const save = (await dump(next.page)).save;
        for (const key of RUN_KEYS) assert.equal(save[key], run[key], `${key} in a new tab`);
        await expectCard(newer.page);
      }
      assert.deepEqual(newer.problems, []);
    } finally {
      await browser.close();
    }
  });
}
