// What the browser's store holds when a visit starts: it is read whole before the game starts. An entry that is not
// a file of the game's folder, beside a good save, is left as it is and told once, and the save's own rules run on
// the rest, so the player's progress is kept at every start; a store that cannot be opened at all is said on the
// console, and nothing is written over it.
import { test } from "node:test";
import assert from "node:assert/strict";
import { openBrowser, waitForProtocol, dump, servedSite, storeContents } from "./support.mjs";

const served = servedSite();

const address = () => `${served.server.url}?protocol&seed=3&size=960x640`;
// A page of the site that is not the game, to set the store up before the game reads it.
const beside = () => `${served.server.url}manifest.webmanifest`;

const LAST = { DummyEntry: "1", AppLaunchCount: 3, PlayerCurrency: 120 };
const EARLIER = { DummyEntry: "1", AppLaunchCount: 2, PlayerCurrency: 80 };
const FILE = 0o100644;

// Puts entries in the store (made as the game makes it, at the given version), in the page.
function putEntries(page, entries, version = 21) {
  return page.evaluate(({ entries, version }) => new Promise((resolve, reject) => {
    const open = indexedDB.open("/documents", version);
    open.onupgradeneeded = () => {
      if (!open.result.objectStoreNames.contains("FILE_DATA")) {
        open.result.createObjectStore("FILE_DATA").createIndex("timestamp", "timestamp", { unique: false });
      }
    };
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction(["FILE_DATA"], "readwrite");
      for (const [key, value] of entries) {
        const v = { timestamp: new Date(), mode: value.mode };
        if (value.text !== undefined) v.contents = new TextEncoder().encode(value.text);
        if (value.bytes !== undefined) v.contents = new Uint8Array(value.bytes);
        tx.objectStore("FILE_DATA").put(v, key);
      }
      tx.oncomplete = () => { db.close(); resolve(); };
      tx.onabort = () => reject(tx.error);
    };
  }), { entries, version });
}

const saveText = (table) => btoa(JSON.stringify(table));
const goodSave = [["/documents/savefile2.mdk", { mode: FILE, text: saveText(LAST) }],
  ["/documents/savefilebackup.mdk", { mode: FILE, text: saveText(EARLIER) }]];

// The game started on the store, with what it told on the console.
async function start(page) {
  const told = [];
  const listen = (m) => { if (m.text().startsWith("zorbic: ")) told.push(m.text()); };
  page.on("console", listen);
  await page.goto(address());
  await waitForProtocol(page);
  const save = (await dump(page)).save;
  page.off("console", listen);
  return { save, told };
}

const damaged = [
  { what: "an entry with no contents", key: "/documents/a", value: { mode: FILE }, why: "no contents" },
  { what: "an entry whose folder is missing", key: "/documents/0/x", value: { mode: FILE, text: "x" },
    why: "not in the documents folder itself" },
  { what: "a folder's entry", key: "/documents/notes", value: { mode: 0o40755 }, why: "a folder" },
  { what: "a key outside the folder", key: "/elsewhere", value: { mode: FILE, text: "x" },
    why: "outside the documents folder" },
  // The save unusable: rebuilt from the backup, as a damaged save file is, and written anew as a file.
  { what: "the save's entry with a link's mode", key: "/documents/savefile2.mdk",
    value: { mode: 0o120777, text: saveText(LAST) }, why: "a link", kept: EARLIER, replaced: true },
];

for (const d of damaged) {
  test(`${d.what} beside a good save: the progress is kept at every start`, async () => {
    const browser = await openBrowser();
    try {
      const page = await browser.context.newPage();
      await page.goto(beside());
      await putEntries(page, [...goodSave, [d.key, d.value]]);
      const kept = d.kept || LAST;
      for (let visit = 1; visit <= 3; visit++) {
        const { save, told } = await start(page);
        assert.equal(save.PlayerCurrency, kept.PlayerCurrency, `visit ${visit}: the coins`);
        assert.equal(save.AppLaunchCount, kept.AppLaunchCount + visit, `visit ${visit}: the launches`);
        // Told once while the entry is there; the save's own entry is the game's to write anew.
        const expected = d.replaced && visit > 1 ? [] : [`${d.key} (${d.why})`];
        assert.equal(told.length, expected.length, `visit ${visit}: ${told.join("; ")}`);
        for (const part of expected) assert.ok(told[0].includes(part), told[0]);
      }
      const after = await storeContents(page);
      if (!d.replaced) assert.ok(d.key in after, "the entry is left as it was");
    } finally {
      await browser.close();
    }
  });
}

test("a store that cannot be opened is said on the console, and the game plays without writing over it", async () => {
  const browser = await openBrowser();
  try {
    const page = await browser.context.newPage();
    await page.goto(beside());
    // As a newer build would leave it, after going back to this one.
    await putEntries(page, goodSave, 99);
    const before = await storeContents(page);
    for (let visit = 1; visit <= 2; visit++) {
      const { save, told } = await start(page);
      assert.equal(save.AppLaunchCount, 1, "a first launch, in the page only");
      assert.equal(told.length, 1, told.join("; "));
      assert.match(told[0], /storage cannot be opened \(VersionError\)/);
    }
    await page.goto(beside());
    assert.deepEqual(await storeContents(page), before);
  } finally {
    await browser.close();
  }
});

test("a write the browser refuses is told once on the console, and the game goes on", async () => {
  const browser = await openBrowser();
  try {
    const page = await browser.context.newPage();
    const told = [];
    page.on("console", (m) => { if (m.text().startsWith("zorbic: ")) told.push(m.text()); });
    await page.goto(address());
    await waitForProtocol(page);
    // The page's connection to the store gone (as the browser ends it when it clears the site's data): every
    // transaction is refused from now on.
    await page.evaluate(() => zorbicStore.db.close());
    for (let i = 0; i < 3; i++) await page.evaluate(() => window.zorbic.command("suspend\nresume"));
    const refused = told.filter((line) => line.includes("cannot write 'savefile2.mdk' in the browser's storage"));
    assert.equal(refused.length, 1, told.join("; "));
    assert.match(refused[0], /InvalidStateError/);
    assert.equal((await dump(page)).scene, "soundsscreen", "the game goes on");
  } finally {
    await browser.close();
  }
});
