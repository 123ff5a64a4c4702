// ?record in a browser: a session played with the mouse and keys is offered as a download whose replay by the
// native headless runner, with the command its first line gives, ends in the page's own state; leaving the page
// keeps the recording, and the next visit offers it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { repo, watch, servedSite } from "./support.mjs";

const served = servedSite({ browser: { acceptDownloads: true } });
const runner = process.env.ZORBIC_NATIVE || path.join(repo, "build", "test", "game", "zorbic");
const STATE = "# the game's state at the download: ";

// A click at a point of the 480 x 320 picture, letterboxed in the viewport.
async function click(page, x, y) {
  const size = page.viewportSize();
  const scale = Math.min(size.width / 480, size.height / 320);
  await page.mouse.click((size.width - 480 * scale) / 2 + x * scale, (size.height - 320 * scale) / 2 + y * scale);
}

async function downloadFrom(page, selector) {
  const [download] = await Promise.all([page.waitForEvent("download"), page.click(selector)]);
  assert.equal(download.suggestedFilename(), "zorbic-session.txt");
  return readFileSync(await download.path(), "utf8");
}

// The replay's output: the recording saved under the name its first line gives, and that line's command run with
// the native runner in a fresh documents folder.
function replay(recording) {
  const folder = mkdtempSync(path.join(tmpdir(), "zorbic-replay-"));
  try {
    writeFileSync(path.join(folder, "zorbic-session.txt"), recording);
    const header = recording.split("\n")[0];
    const at = header.indexOf("replay: zorbic ");
    assert.ok(at >= 0, header);
    const command = `'${runner}' ${header.slice(at + "replay: zorbic ".length)} --documents docs 2>&1`;
    return execFileSync("sh", ["-c", command], { cwd: folder, encoding: "utf8", maxBuffer: 64 << 20 })
      .split("\n").filter((l) => l !== "");
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

test("a recorded session downloads and replays headless to the page's state, and is kept for the next visit", async () => {
  const page = await served.browser.context.newPage();
  const problems = watch(page);
  await page.goto(`${served.server.url}?record`);
  await page.waitForFunction(() => typeof zorbicStarted != "undefined" && zorbicStarted, null, { timeout: 30000 });
  await page.waitForTimeout(1000);
  // "Yes" on the sound prompt, the controls card closed with a key, "Play!", "Normal", a touch on Question 1 that
  // misses, the window made wider (the page lays its picture out afresh), and the shake.
  const moves = [
    [() => click(page, 240, 160), 1500],
    [() => page.keyboard.press("Escape"), 500],
    [() => click(page, 340, 160), 1500],
    [() => click(page, 75, 185), 1500],
    [() => click(page, 300, 250), 500],
    [() => page.setViewportSize({ width: 1100, height: 640 }), 800],
    [() => page.keyboard.press("s"), 1000],
  ];
  for (const [move, pause] of moves) {
    await move();
    await page.waitForTimeout(pause);
  }

  const recording = await downloadFrom(page, "#recording");
  const lines = recording.split("\n").filter((l) => l !== "");
  assert.match(lines[0], /^# zorbic recording; replay: zorbic --headless --script zorbic-session\.txt --seed \d+ /);
  assert.match(lines[0], / --controls-card$/);
  assert.ok(lines.includes("key Escape") && lines.includes("key S"), recording);
  assert.ok(lines.includes("relayout 1100 640"), recording);
  assert.equal(lines.at(-1), "dump");
  assert.ok(lines.at(-2).startsWith(STATE), lines.at(-2));
  const pageState = lines.at(-2).slice(STATE.length);
  const state = JSON.parse(pageState);
  assert.equal(state.scene, "Question1", "the shake was only just made: its winter is still falling");
  assert.equal(state.lives, 9, "the touch before the shake missed");

  const out = replay(recording);
  assert.deepEqual(out, [pageState], "the replay reads every line, and its one dump is the page's state");

  // Left (here for another visit), the page keeps its recording, which the next visit offers to download.
  await page.goto(served.server.url);
  await page.waitForSelector("#recording-kept", { timeout: 30000 });
  assert.equal(await page.$("#recording"), null, "without ?record nothing new is recorded");
  const kept = await downloadFrom(page, "#recording-kept");
  assert.ok(kept.startsWith(recording), "the kept recording goes on from the one downloaded");
  assert.ok(kept.slice(recording.length).split("\n").includes("suspend"), "up to the page being left");
  assert.deepEqual(problems, []);
  await page.close();
});
