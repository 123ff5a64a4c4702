// Offline play: after one visit the service worker holds the whole game, so with the server gone a reload still
// plays; and a new build on the server replaces the cached one at the next visit.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { appendFileSync, cpSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { repo, site, requireSite, startServer, openBrowser, watch, waitForPicture, looks } from "./support.mjs";

const soundPrompt = (p) => looks.red(p.at(200, 160)) && looks.red(p.at(200, 232)) && looks.sky(p.at(40, 200));

let browser, copy;
before(async () => {
  requireSite();
  browser = await openBrowser();
  copy = mkdtempSync(path.join(tmpdir(), "zorbic-site-"));
  cpSync(site, copy, { recursive: true });
});
after(async () => {
  await browser?.close();
  if (copy) rmSync(copy, { recursive: true, force: true });
});

// The build the page runs, as its boot script's address names it, and the caches the worker keeps.
const pageBuild = (page) => page.evaluate(() => new URL(document.querySelector('script[src*="boot.js"]').src)
  .searchParams.get("v"));
const cacheNames = (page) => page.evaluate(() => caches.keys());

// Waits until the worker of this build controls the page and has the build's files in its cache, alone.
async function waitForOfflineCopy(page, build, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const state = await page.evaluate(async () => [!!navigator.serviceWorker.controller, await caches.keys()]);
    if (state[0] && state[1].length === 1 && state[1][0] === `zorbic-${build}`) return;
    if (Date.now() > end) throw new Error(`the offline copy of ${build} never settled: ${JSON.stringify(state)}`);
    await page.waitForTimeout(200);
  }
}

test("with the server stopped a reload plays from the service worker, and a new build replaces the old copy",
  async () => {
    let server = await startServer(copy);
    const port = server.port;
    const page = await browser.context.newPage();
    await page.goto(server.url);
    await waitForPicture(page, soundPrompt, "the sound prompt");
    const first = await pageBuild(page);
    assert.match(first, /^[0-9a-f]{16}$/);
    await waitForOfflineCopy(page, first);
    const cached = await page.evaluate(async (b) => (await (await caches.open(`zorbic-${b}`)).keys())
      .map((r) => new URL(r.url).pathname), first);
    for (const file of ["/", "/zorbic.js", "/zorbic.wasm", "/zorbic.data", "/zorbic.data.js", "/boot.js"]) {
      assert.ok(cached.includes(file), `the offline copy holds ${file}`);
    }

    await server.stop();
    const problems = watch(page);
    await page.reload();
    await waitForPicture(page, soundPrompt, "the sound prompt, offline");
    assert.equal(await pageBuild(page), first);
    assert.deepEqual(problems, []);

    // A new build on the same address: the next visit plays it, and the worker keeps it in place of the old one.
    appendFileSync(path.join(copy, "zorbic.data.js"), "\n// rebuilt\n");
    execFileSync("python3", [path.join(repo, "tools", "web-page"), path.join(repo, "web"),
      path.join(repo, "assets", "images"), path.join(site, "123Marker.ttf"), copy], { stdio: "ignore" });
    server = await startServer(copy, port);
    let second;
    try {
      await page.goto(server.url);
      await waitForPicture(page, soundPrompt, "the sound prompt of the new build");
      second = await pageBuild(page);
      assert.notEqual(second, first);
      // Under the test driver a worker's new version can take a minute to start (its first one starts at once).
      await waitForOfflineCopy(page, second, 120000);
      assert.deepEqual(await cacheNames(page), [`zorbic-${second}`]);
    } finally {
      await server.stop();
    }
    await page.reload();
    await waitForPicture(page, soundPrompt, "the new build's sound prompt, offline");
    assert.equal(await pageBuild(page), second);
  });
