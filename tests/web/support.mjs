// What the browser tests share: a server of the built site on a free local port, Debian's chromium driven by
// playwright-core with a fresh profile, a watch on the page for console errors and failed requests, the game's
// protocol in the page, and pixels of a screenshot in content units.
import { before, after } from "node:test";
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, existsSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { createRequire } from "node:module";
import { inflateSync } from "node:zlib";

const here = path.dirname(fileURLToPath(import.meta.url));
export const repo = path.resolve(here, "..", "..");
export const site = process.env.ZORBIC_WEB_SITE || path.join(repo, "build", "web");

// playwright-core lives in the tests' own node folder under build/ (scripts/web-test-deps puts it there).
const nodeModules = process.env.ZORBIC_WEB_NODE_MODULES || path.join(repo, "build", "web-node", "node_modules");
const { chromium } = createRequire(path.join(nodeModules, "_"))("playwright-core");

// The flags that give WebGL with no display and keep Chromium from calling home during a test.
const CHROMIUM_FLAGS = [
  "--use-gl=swiftshader",
  "--enable-unsafe-swiftshader",
  "--ignore-gpu-blocklist",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

export function chromiumPath() {
  if (process.env.ZORBIC_CHROMIUM) return process.env.ZORBIC_CHROMIUM;
  try {
    return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim() || "/usr/bin/chromium";
  } catch {
    return "/usr/bin/chromium";
  }
}

export function requireSite() {
  if (!existsSync(path.join(site, "index.html")) || !existsSync(path.join(site, "zorbic.wasm"))) {
    throw new Error(`no web build in ${site}: run make web first`);
  }
}

// The site served by scripts/serve-web on 127.0.0.1 at a port the system picks; stop() ends that server. With a
// log file, requests() gives every request the server answered so far: { method, path, query, status, bytes }.
export async function startServer(dir = site, port = 0, { log } = {}) {
  const args = [path.join(repo, "scripts", "serve-web"), dir, "--port", String(port)];
  if (log) args.push("--log", log);
  const child = spawn("python3", args, { stdio: ["ignore", "pipe", "inherit"] });
  const url = await new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => reject(new Error("serve-web did not start")), 10000);
    child.stdout.on("data", (chunk) => {
      text += chunk;
      const found = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(text);
      if (found) {
        clearTimeout(timer);
        resolve(found[1]);
      }
    });
    child.on("exit", (code) => reject(new Error(`serve-web ended with ${code}`)));
  });
  return {
    url,
    port: Number(new URL(url).port),
    requests() {
      if (!log || !existsSync(log)) return [];
      return readFileSync(log, "utf8").split("\n").filter(Boolean).map((line) => {
        const [method, address, status, bytes] = line.split(" ");
        const where = new URL(address, url);
        return { method, path: where.pathname, query: where.search, status: Number(status), bytes: Number(bytes) };
      });
    },
    async stop() {
      if (child.exitCode !== null || child.signalCode !== null) return;
      const ended = new Promise((resolve) => child.once("exit", resolve));
      child.kill("SIGTERM");
      await ended;
    },
  };
}

// One browser profile of its own, as a first visit on a new device; close() also removes the profile.
export async function openBrowser(options = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), "zorbic-chromium-"));
  const root = typeof process.getuid === "function" && process.getuid() === 0;
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    chromiumSandbox: !root,
    args: CHROMIUM_FLAGS,
    viewport: { width: 960, height: 640 },
    ...options,
  });
  return {
    context,
    async close() {
      await context.close().catch(() => {});
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Records what a player would call a broken page: console errors, uncaught errors and requests that failed.
export function watch(page) {
  const problems = [];
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`console: ${m.text()}`);
  });
  page.on("pageerror", (e) => problems.push(`error: ${e.message}`));
  page.on("requestfailed", (r) => problems.push(`failed: ${r.url()} ${r.failure()?.errorText ?? ""}`));
  page.on("response", (r) => {
    if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  return problems;
}

// Waits until the game is running in the page: in protocol mode, until its command function is there.
export async function waitForProtocol(page, timeout = 30000) {
  await page.waitForFunction(() => window.zorbic && typeof window.zorbic.command === "function", null, { timeout });
}

// Runs protocol lines in the page, one at a time, and gives every line they printed.
export async function command(page, ...lines) {
  const out = [];
  for (const line of lines) {
    const printed = await page.evaluate((l) => Promise.resolve(window.zorbic.command(l)), line);
    out.push(...printed);
  }
  return out;
}

export async function dump(page) {
  const lines = await command(page, "dump");
  if (lines.length !== 1) throw new Error(`dump printed ${lines.length} lines`);
  return JSON.parse(lines[0]);
}

// A PNG as the screenshot gives it (8-bit RGB or RGBA, not interlaced), decoded to RGBA rows.
export function decodePng(png) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const chunks = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString("latin1", at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6)) throw new Error("unexpected PNG kind");
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      chunks.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 3; k++) out[(y * width + x) * 4 + k] = line[x * channels + k];
      out[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    prev = line;
  }
  return { width, height, data: out };
}

// The page's pixels, read in content units (480 x 320, letterboxed in the viewport as the engine does).
export async function screenshotPixels(page) {
  const image = decodePng(await page.screenshot());
  const scale = Math.min(image.width / 480, image.height / 320);
  const left = (image.width - 480 * scale) / 2;
  const top = (image.height - 320 * scale) / 2;
  return {
    at(x, y) {
      const px = Math.round(left + x * scale);
      const py = Math.round(top + y * scale);
      const i = (py * image.width + px) * 4;
      return [image.data[i], image.data[i + 1], image.data[i + 2]];
    },
  };
}

// A pixel's colour, judged as a player would name it.
export const looks = {
  red: ([r, g, b]) => r > 140 && g < 90 && b < 100,
  sky: ([r, g, b]) => r > 170 && g > 200 && b > 215,
};

// Touches through the DevTools protocol, as a phone's finger: began, then ended, at a point in content units.
export async function touch(page, x, y) {
  const size = page.viewportSize();
  const scale = Math.min(size.width / 480, size.height / 320);
  const px = (size.width - 480 * scale) / 2 + x * scale;
  const py = (size.height - 320 * scale) / 2 + y * scale;
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: px, y: py, id: 1 }] });
  await page.waitForTimeout(80);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

// The width and height a PNG's header gives.
export function pngSize(png) {
  return [png.readUInt32BE(16), png.readUInt32BE(20)];
}

// Waits until the page shows a picture that `shows` recognises in its pixels, or fails naming it.
export async function waitForPicture(page, shows, what, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    if (shows(await screenshotPixels(page))) return;
    if (Date.now() > end) throw new Error(`the page never showed ${what}`);
    await page.waitForTimeout(100);
  }
}

// The lines that start a Normal run from the sound prompt, sounds off: "No", "Play!", "Normal".
export const START_RUN = ["wait 500", "tap 240 232", "wait 500", "tap 340 160", "wait 500", "tap 75 185", "wait 300"];

// One server of the built site for a test file, and one browser when asked for (true, or its options), started
// before the file's tests and stopped after them: `served.server`, `served.browser`.
export function servedSite({ browser: browserOptions } = {}) {
  const served = {};
  before(async () => {
    requireSite();
    served.server = await startServer();
    if (browserOptions) served.browser = await openBrowser(browserOptions === true ? {} : browserOptions);
  });
  after(async () => {
    await served.browser?.close();
    await served.server?.stop();
  });
  return served;
}

// Every key of the game's store in the site's IndexedDB and the text of its contents, read by the page.
export function storeContents(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open("/documents");
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const all = {};
      const cursor = db.transaction(["FILE_DATA"]).objectStore("FILE_DATA").openCursor();
      cursor.onerror = () => reject(cursor.error);
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) {
          db.close();
          resolve(all);
          return;
        }
        all[c.key] = c.value.contents ? new TextDecoder().decode(c.value.contents) : null;
        c.continue();
      };
    };
  }));
}
