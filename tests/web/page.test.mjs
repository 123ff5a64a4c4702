// The page as a player meets it: it loads cleanly under its own rules, draws the sound prompt, takes a finger on
// a phone, keeps its canvas the size of the window at the screen's density, asks to be held sideways, and can be
// installed.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readdirSync, statSync } from "node:fs";
import path from "node:path";
import { site, openBrowser, watch, looks, touch, pngSize, waitForPicture, servedSite } from "./support.mjs";

// Every file the site serves, with its size.
function siteFiles(dir = site) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) => e.isDirectory()
    ? siteFiles(path.join(dir, e.name))
    : [{ name: path.join(dir, e.name), size: statSync(path.join(dir, e.name)).size }]);
}

const served = servedSite();

// The sound prompt: its red "Yes" and "No" buttons on the winter sky.
const soundPrompt = (p) => looks.red(p.at(200, 160)) && looks.red(p.at(200, 232)) && looks.sky(p.at(40, 200)) &&
  looks.sky(p.at(340, 160));
// The main menu: the red "Play!" button where the prompt showed sky, and sky where its "Yes" button was.
const mainMenu = (p) => looks.red(p.at(300, 165)) && looks.sky(p.at(240, 160));

test("on a desktop the page loads with no error, fetches nothing from elsewhere and draws the sound prompt",
  async () => {
    const browser = await openBrowser();
    try {
      const page = await browser.context.newPage();
      const problems = watch(page);
      const origins = new Set();
      const bodies = [];
      page.on("request", (r) => origins.add(new URL(r.url()).origin));
      page.on("response", (r) => bodies.push(r.body().then((b) => b.length, () => 0)));
      await page.goto(served.server.url);
      await waitForPicture(page, soundPrompt, "the sound prompt");
      assert.deepEqual(problems, []);
      assert.deepEqual([...origins], [new URL(served.server.url).origin]);

      // What the first visit downloads, the page's own requests and the offline copy alike, fits the budget.
      const fetched = (await Promise.all(bodies)).reduce((a, b) => a + b, 0);
      const offlineCopy = siteFiles().reduce((sum, f) => sum + f.size, 0);
      console.log(`first visit: the page fetched ${(fetched / 1e6).toFixed(2)} MB; the whole site is ` +
        `${(offlineCopy / 1e6).toFixed(2)} MB`);
      assert.ok(fetched <= 12e6, `${fetched} bytes fetched`);
      assert.ok(offlineCopy <= 12e6, `${offlineCopy} bytes in the site`);

      // The page's own rules: scripts from the site only and no inline script anywhere.
      const policy = await page.evaluate(() =>
        document.querySelector('meta[http-equiv="Content-Security-Policy"]')?.content ?? "");
      assert.match(policy, /script-src 'self' 'wasm-unsafe-eval'(;|$)/);
      assert.doesNotMatch(policy, /unsafe-inline|'unsafe-eval'|\*/);
      assert.equal(await page.evaluate(() => document.querySelectorAll("script:not([src])").length), 0);
      assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display), "none",
        "no turn-your-phone card on a landscape desktop");
    } finally {
      await browser.close();
    }
  });

test("on a phone a touch answers the sound prompt and reaches the menu; the canvas follows the window and " +
  "the screen's density up to the pictures' own; held upright the phone asks to be turned", async () => {
  const browser = await openBrowser({
    viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  try {
    const page = await browser.context.newPage();
    const problems = watch(page);
    await page.goto(served.server.url);
    await waitForPicture(page, soundPrompt, "the sound prompt");
    // Backed at 2x, the densest pictures the page carries, on this 3x phone.
    assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), [844 * 2, 390 * 2]);

    await touch(page, 240, 232);  // "No"
    await waitForPicture(page, mainMenu, "the main menu");

    // The whole of the canvas is the window, at that density, however the window changes.
    await page.setViewportSize({ width: 700, height: 500 });
    await page.waitForFunction(() => canvas.width === 1400 && canvas.height === 1000, null, { timeout: 5000 });
    await waitForPicture(page, mainMenu, "the main menu, letterboxed in the new window");
    const box = await page.evaluate(() => {
      const r = canvas.getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    });
    assert.deepEqual(box, [0, 0, 700, 500]);

    // Upright: the card covers the game; sideways again: it goes.
    const card = () => page.evaluate(() => getComputedStyle(document.getElementById("turn")).display);
    await page.setViewportSize({ width: 390, height: 844 });
    assert.equal(await card(), "flex");
    await page.setViewportSize({ width: 844, height: 390 });
    assert.equal(await card(), "none");

    // No scroll, zoom or callout under a finger.
    const styles = await page.evaluate(() => {
      const s = getComputedStyle(document.body);
      return [s.touchAction, s.userSelect || s.webkitUserSelect, s.overflow, getComputedStyle(canvas).touchAction];
    });
    assert.deepEqual(styles, ["none", "none", "hidden", "none"]);
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
  }
});

test("the manifest asks for landscape and names icons that are there at their sizes, one of them maskable",
  async () => {
    const browser = await openBrowser();
    try {
      const page = await browser.context.newPage();
      await page.goto(served.server.url);
      const href = await page.evaluate(() => document.querySelector('link[rel="manifest"]').href);
      const manifest = await (await page.request.get(href)).json();
      assert.equal(manifest.orientation, "landscape");
      assert.equal(manifest.name, "The Zorbic Test: Christmas!");
      const sizes = [];
      for (const icon of manifest.icons) {
        const response = await page.request.get(new URL(icon.src, href).href);
        assert.equal(response.status(), 200, icon.src);
        const [w, h] = pngSize(await response.body());
        assert.equal(`${w}x${h}`, icon.sizes, icon.src);
        sizes.push(`${icon.sizes} ${icon.purpose}`);
      }
      for (const wanted of ["192x192 any", "512x512 any", "512x512 maskable"]) assert.ok(sizes.includes(wanted), wanted);
    } finally {
      await browser.close();
    }
  });
