// The same script and seed give the same dump lines in the page as in the desktop's headless runner.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { repo, openBrowser, watch, waitForProtocol, command, servedSite } from "./support.mjs";

const SEED = 1;
const SIZE = "1440x960";
const PLATFORM = "Linux";

const served = servedSite();

function native(script) {
  const runner = process.env.ZORBIC_NATIVE || path.join(repo, "build", "test", "game", "zorbic");
  const documents = mkdtempSync(path.join(tmpdir(), "zorbic-native-"));
  try {
    const out = execFileSync(runner, ["--headless", "--seed", String(SEED), "--size", SIZE, "--platform", PLATFORM,
      "--documents", documents, "--script", script], {
      encoding: "utf8", maxBuffer: 256 << 20, env: { ...process.env, SDL_AUDIODRIVER: "dummy" },
    });
    return out.split("\n").filter((l) => l !== "");
  } finally {
    rmSync(documents, { recursive: true, force: true });
  }
}

// Where two dump lines part: the fields (and, for the object list, the objects) that differ.
function difference(a, b) {
  const x = JSON.parse(a), y = JSON.parse(b);
  const fields = Object.keys({ ...x, ...y }).filter((k) => JSON.stringify(x[k]) !== JSON.stringify(y[k]));
  return fields.map((k) => {
    if (k !== "objects") return `${k}: desktop ${JSON.stringify(x[k])}, browser ${JSON.stringify(y[k])}`;
    const i = x.objects.findIndex((o, n) => JSON.stringify(o) !== JSON.stringify(y.objects[n]));
    return `objects[${i}]: desktop ${JSON.stringify(x.objects[i])}, browser ${JSON.stringify(y.objects[i])}`;
  }).join("\n");
}

// The recorded script whole, and up to Question 6: the run through questions 1 to 5.
const recorded = path.join(repo, "tests", "e2e", "scripts", "questions_1_10.txt");
const scripts = {
  questions_1_10: readFileSync(recorded, "utf8"),
  questions_1_5: readFileSync(recorded, "utf8").split(/^# Question 6/m)[0].trimEnd() + "\n",
};

for (const [name, text] of Object.entries(scripts)) {
  test(`the ${name} script dumps the same lines in the browser as on the desktop`, async () => {
    const folder = mkdtempSync(path.join(tmpdir(), "zorbic-script-"));
    const script = path.join(folder, `${name}.txt`);
    writeFileSync(script, text);
    let expected;
    try {
      expected = native(script);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
    assert.ok(expected.length >= 5, "the desktop runner printed its dumps");

    const browser = await openBrowser();
    try {
      const page = await browser.context.newPage();
      const problems = watch(page);
      await page.goto(`${served.server.url}?protocol&seed=${SEED}&size=${SIZE}&platform=${PLATFORM}`);
      await waitForProtocol(page);
      const lines = text.split("\n");
      if (lines.at(-1) === "") lines.pop();
      const printed = await command(page, ...lines);
      assert.equal(printed.length, expected.length, "as many lines printed");
      for (let i = 0; i < expected.length; i++) {
        assert.ok(printed[i] === expected[i], `line ${i + 1} differs:\n${difference(expected[i], printed[i])}`);
      }
      assert.deepEqual(problems, []);
    } finally {
      await browser.close();
    }
  });
}

// A line of millions of characters reaches the game whole (never through the page's stack, which it would
// overflow and end the game in the tab): run or refused as an error of its line, and the game goes on answering.
test("very long lines are errors of their line or run, and the game goes on answering", async () => {
  const browser = await openBrowser();
  try {
    const page = await browser.context.newPage();
    const problems = watch(page);
    await page.goto(`${served.server.url}?protocol&seed=${SEED}`);
    await waitForProtocol(page);
    const long = 3_000_000;
    const cases = [
      { what: "an unknown command", line: "bogus" + "x".repeat(long), printed: /^line 1: unknown command 'bogusxxx/ },
      { what: "a dump with a long comment", line: "dump # " + "y".repeat(long), printed: /^\{"scene":/ },
      { what: "a short line after them", line: "dump", printed: /^\{"scene":/ },
    ];
    for (const c of cases) {
      const printed = await page.evaluate((l) => window.zorbic.command(l), c.line);
      assert.equal(printed.length, 1, `${c.what}: one line printed`);
      assert.match(printed[0], c.printed, c.what);
      assert.ok(printed[0].length < 200_000, `${c.what}: no long line echoed whole`);
    }
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
  }
});
