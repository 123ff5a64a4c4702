// A hidden page is a suspended game: the run's clock stands still while another tab is in front or the phone is
// locked, and goes on from where it stood when the page comes back.
import { test } from "node:test";
import assert from "node:assert/strict";
import { watch, waitForProtocol, command, dump, START_RUN, servedSite } from "./support.mjs";

const served = servedSite({ browser: true });

// Headless Chromium keeps every tab visible, so the page is told what a browser tells it when its tab goes to the
// back: the document reports itself hidden and a visibilitychange event follows.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

test("with the page hidden the clock stands still, and runs again once it is shown", async () => {
  const page = await served.browser.context.newPage();
  const problems = watch(page);
  await page.goto(`${served.server.url}?protocol&seed=4&size=960x640`);
  await waitForProtocol(page);
  await command(page, ...START_RUN, "wait 2000");
  const before = (await dump(page)).time;
  assert.ok(before >= 2);

  await setHidden(page, true);
  await command(page, "wait 5000", "frames 120");
  assert.equal((await dump(page)).time, before, "hidden: no time passes");

  await setHidden(page, false);
  await command(page, "wait 3000");
  assert.equal((await dump(page)).time, before + 3, "shown: the clock goes on");
  assert.deepEqual(problems, []);
});
