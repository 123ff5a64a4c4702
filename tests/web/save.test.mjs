// The save in the browser's storage: what a finished run earned is still there after a reload, and after the
// tab is closed the moment the run ends and a new one is opened.
import { test } from "node:test";
import assert from "node:assert/strict";
import { watch, waitForProtocol, command, dump, START_RUN, servedSite } from "./support.mjs";

const served = servedSite({ browser: true });

const address = () => `${served.server.url}?protocol&seed=3&size=960x640`;

// A Normal run finished: straight to the last question, and Rudolph fed his three carrots.
async function finishARun(page) {
  await command(page, ...START_RUN, "goto Question45", "wait 100", "tap 350 230", "wait 300",
    "drag 70 165 350 165", "drag 120 165 350 165", "drag 170 165 350 165", "wait 400");
  const d = await dump(page);
  assert.equal(d.scene, "gamecomplete");
  return d.save;
}

async function openGame(page) {
  await page.goto(address());
  await waitForProtocol(page);
  return (await dump(page)).save;
}

test("a finished run's record, opened mode and coins survive a reload and a closed tab", async () => {
  let page = await served.browser.context.newPage();
  const problems = watch(page);
  const first = await openGame(page);
  assert.equal(first.AppLaunchCount, 1);
  assert.equal(first.ModeMirror, undefined);

  const finished = await finishARun(page);
  assert.equal(finished.ModeMirror, 1);
  assert.ok(finished.BestTime40 > 0);
  assert.ok(finished.PlayerCurrency > 0, "the run paid coins");

  // A reload right after the run ends.
  const reloaded = await openGame(page);
  for (const key of ["ModeMirror", "BestTime40", "PlayerCurrency", "LifetimeCurrency", "RankS"]) {
    assert.equal(reloaded[key], finished[key], key);
  }
  assert.equal(reloaded.AppLaunchCount, 2);
  assert.deepEqual(problems, []);

  // Another run, and the tab closed at once; a new tab finds both runs' coins.
  const second = await finishARun(page);
  assert.equal(second.PlayerCurrency, 2 * finished.PlayerCurrency);
  await page.close({ runBeforeUnload: true });
  page = await served.browser.context.newPage();
  const reopened = await openGame(page);
  assert.equal(reopened.PlayerCurrency, second.PlayerCurrency);
  assert.equal(reopened.LifetimeCurrency, second.LifetimeCurrency);
  assert.equal(reopened.AppLaunchCount, 3);
});
