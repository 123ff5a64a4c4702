// Delivery and offline play, against a server that logs every request: a first visit downloads each file once
// (the service worker takes its copy from what the page fetched), a new build downloads only the files that
// changed, and with the server gone a reload plays, also when it comes while a new build is taking over.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { appendFileSync, cpSync, mkdtempSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { repo, site, requireSite, startServer, openBrowser, watch, waitForPicture, looks } from "./support.mjs";

const soundPrompt = (p) => looks.red(p.at(200, 160)) && looks.red(p.at(200, 232)) && looks.sky(p.at(40, 200));

let browser, copy, logs;
// Every server a test started, stopped after the tests whatever their end.
const servers = [];
async function serve(...args) {
  const server = await startServer(...args);
  servers.push(server);
  return server;
}
before(async () => {
  requireSite();
  browser = await openBrowser();
  copy = mkdtempSync(path.join(tmpdir(), "zorbic-site-"));
  logs = mkdtempSync(path.join(tmpdir(), "zorbic-logs-"));
  cpSync(site, copy, { recursive: true });
});
after(async () => {
  for (const server of servers) await server.stop();
  await browser?.close();
  for (const dir of [copy, logs]) if (dir) rmSync(dir, { recursive: true, force: true });
});

// The build the page runs, as the page names it, and the caches the worker keeps.
const pageBuild = (page) => page.evaluate(() => document.querySelector('meta[name="zorbic-build"]').content);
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

// A new build of the copy: its asset loader changed (as a changed asset package would), the page stamped anew.
let rebuilds = 0;
function rebuild() {
  appendFileSync(path.join(copy, "zorbic.data.js"), `\n// rebuilt ${++rebuilds}\n`);
  execFileSync("python3", [path.join(repo, "tools", "web-page"), path.join(repo, "web"),
    path.join(repo, "assets", "images"), path.join(site, "123Marker.ttf"), copy], { stdio: "ignore" });
}

// Every file's requests in a log, by the file's path: [{ query, status }...].
function byPath(requests) {
  const files = new Map();
  for (const r of requests) {
    if (!files.has(r.path)) files.set(r.path, []);
    files.get(r.path).push(r);
  }
  return files;
}

// The service worker's script is asked for at each registration and each update check (the browser's, after a
// navigation, and the page's): it is the one file that a visit may fetch more than once.
const WORKER = "/sw.js";

test("each file is downloaded once, a new build downloads what changed, and either build plays offline",
  async () => {
    let server = await serve(copy, 0, { log: path.join(logs, "first.log") });
    const port = server.port;
    const page = await browser.context.newPage();
    await page.goto(server.url);
    await waitForPicture(page, soundPrompt, "the sound prompt");
    const first = await pageBuild(page);
    assert.match(first, /^[0-9a-f]{16}$/);
    await waitForOfflineCopy(page, first);
    const cached = await page.evaluate(async (b) => (await (await caches.open(`zorbic-${b}`)).keys())
      .map((r) => new URL(r.url).pathname), first);
    const shipped = readdirSync(copy).filter((name) => name !== "sw.js")
      .map((name) => (name === "index.html" ? "/" : `/${name}`));
    assert.deepEqual([...cached].sort(), [...shipped].sort(), "the offline copy holds every file of the site");

    // The first visit: the page's own downloads and the worker's copy together fetch each file once, by the
    // address that carries its version (the page and the worker's script have none).
    const firstVisit = byPath(server.requests());
    for (const [file, requests] of firstVisit) {
      if (file === WORKER) continue;
      assert.equal(requests.length, 1, `${file} was fetched ${requests.length} times: ${JSON.stringify(requests)}`);
      assert.equal(requests[0].status, 200, `${file}: ${requests[0].status}`);
      if (file !== "/") assert.match(requests[0].query, /^\?v=[0-9a-f]{12}$/, `${file} is asked for by version`);
    }
    for (const file of ["/", "/boot.js", "/zorbic.js", "/zorbic.wasm", "/zorbic.data", "/zorbic.data.js", WORKER]) {
      assert.ok(firstVisit.has(file), `the first visit fetched ${file}`);
    }

    await server.stop();
    const problems = watch(page);
    await page.reload();
    await waitForPicture(page, soundPrompt, "the sound prompt, offline");
    assert.equal(await pageBuild(page), first);
    assert.deepEqual(problems, []);

    // A new build on the same address: the next visit plays it and fetches only the page, the worker and the
    // files whose content changed (the loader, and boot.js that names its version); the worker keeps the new
    // build in place of the old one.
    rebuild();
    server = await serve(copy, port, { log: path.join(logs, "second.log") });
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
    const update = byPath(server.requests());
    const fetched = [...update].filter(([file]) => file !== WORKER);
    assert.deepEqual(fetched.map(([file]) => file).sort(), ["/", "/boot.js", "/zorbic.data.js"]);
    for (const [file, requests] of fetched) {
      assert.deepEqual(requests.map((r) => r.status), [200], `${file} once`);
    }
    assert.ok(update.has(WORKER), "the visit checked the worker");
    await page.reload();
    await waitForPicture(page, soundPrompt, "the new build's sound prompt, offline");
    assert.equal(await pageBuild(page), second);
    await page.close();
  });

// The network going away while a new build is being taken in: the reload plays one build or the other, whole,
// whatever moment it comes at (the new page's first response, its game started, its worker installing).
test("a reload with no network during an update plays one whole build", async () => {
  const moments = [
    ["as the new page arrives", (page) => page.waitForLoadState("domcontentloaded")],
    ["as the new page's game starts", (page) => page.waitForFunction(() => window.Module && window.Module.calledRun)],
    ["as the new worker installs", (page) => page.waitForFunction(async () =>
      (await navigator.serviceWorker.getRegistration())?.installing != null, null, { timeout: 30000 })
      .catch(() => {})],
  ];
  const page = await browser.context.newPage();
  let server = await serve(copy);
  await page.goto(server.url);
  await waitForPicture(page, soundPrompt, "the sound prompt");
  await waitForOfflineCopy(page, await pageBuild(page));
  const port = server.port;
  await server.stop();
  for (const [moment, reached] of moments) {
    rebuild();
    server = await serve(copy, port);
    await page.goto(server.url, { waitUntil: "commit" });
    await reached(page);
    await server.stop();
    const failures = watchReload(page);
    await page.reload();
    await waitForPicture(page, soundPrompt, `the sound prompt offline, ${moment}`);
    const build = await pageBuild(page);
    assert.ok((await cacheNames(page)).includes(`zorbic-${build}`), `build ${build} plays from its own copy, ${moment}`);
    assert.deepEqual(failures, [], moment);
  }
  await page.close();
});

// What goes wrong in the page a reload brings: its uncaught errors, and its own requests that fail or get an
// error status. The downloads of the page it replaces, cut short by the stopped server or by the reload itself, are
// the test's doing and are left out: only requests made once the reloaded page is in place count.
function watchReload(page) {
  const failures = [];
  const mine = new Set();
  let arrived = false;
  page.on("framenavigated", (frame) => {
    if (frame === page.mainFrame()) arrived = true;
  });
  page.on("request", (r) => {
    if (arrived) mine.add(r);
  });
  page.on("pageerror", (e) => failures.push(`error: ${e.message}`));
  page.on("requestfailed", (r) => {
    if (mine.has(r)) failures.push(`failed: ${r.url()} ${r.failure()?.errorText ?? ""}`);
  });
  page.on("response", (r) => {
    if (mine.has(r.request()) && r.status() >= 400) failures.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  return failures;
}
