// The documents folder of the browser edition (linked in front of zorbic.js, after web_page.js): an in-memory
// folder, read whole from IndexedDB before the game starts and written back file by file, and the one tab that
// owns it. Every tab of the site shares the store, and a game writes its whole save when its page is hidden or
// left, so an older tab would put its stale save over the runs of a newer one: only one tab plays and writes, the
// newest. An older one writes its save first, then stands down for good and shows a card; a tap there takes the
// game back (the page starts again, reading the newer tab's runs, and that tab stands down in turn).

// The database as earlier builds left it (emscripten's IDBFS), so a returning player's save is found where it
// is: named for the folder, one store of entries keyed by their path, {timestamp, mode, contents}.
var ZORBIC_STORE = {name: ZORBIC_DOCUMENTS, version: 21, objects: 'FILE_DATA'};

var zorbicStore = {
  db: null,         // open while this tab may write
  owner: false,     // this tab plays; nothing is written otherwise
  stoodDown: false,
  writes: [],       // transactions under way, each a promise settled (and taken out) when it ends
  told: {},         // names whose failed write has been told
};

function zorbicTell(line) { console.warn('zorbic: ' + line); }

function zorbicErrorName(e) { return e ? String(e.name || e.message || e) : 'unknown error'; }

// ---- Reading the store whole ----

// The database, made if this is the first visit; done(db) or done(null, why).
function zorbicOpenStore(done) {
  var request;
  try {
    if (typeof indexedDB == 'undefined' || !indexedDB) return done(null, 'this browser gives the page no storage');
    request = indexedDB.open(ZORBIC_STORE.name, ZORBIC_STORE.version);
  } catch (e) {
    return done(null, zorbicErrorName(e));
  }
  request.onupgradeneeded = function () {
    var db = request.result;
    if (!db.objectStoreNames.contains(ZORBIC_STORE.objects)) {
      db.createObjectStore(ZORBIC_STORE.objects).createIndex('timestamp', 'timestamp', {unique: false});
    }
  };
  request.onsuccess = function () {
    var db = request.result;
    if (!db.objectStoreNames.contains(ZORBIC_STORE.objects)) {
      db.close();
      return done(null, 'it holds none of the game\'s entries');
    }
    done(db);
  };
  request.onerror = function (e) {
    if (e && e.preventDefault) e.preventDefault();
    done(null, zorbicErrorName(request.error));
  };
  request.onblocked = function () { done(null, 'another page holds an older version of it open'); };
}

// Every entry, in one transaction; done(list of [key, value]) or done(null, why).
function zorbicReadEntries(db, done) {
  var entries = [];
  try {
    var tx = db.transaction([ZORBIC_STORE.objects], 'readonly');
    var cursor = tx.objectStore(ZORBIC_STORE.objects).openCursor();
    cursor.onsuccess = function () {
      var c = cursor.result;
      if (!c) return;
      entries.push([c.key, c.value]);
      c.continue();
    };
    tx.oncomplete = function () { done(entries); };
    tx.onabort = function () { done(null, zorbicErrorName(tx.error)); };
  } catch (e) {
    done(null, zorbicErrorName(e));
  }
}

// Why an entry is not a file of the game's folder, or nothing: only a plain file directly in the folder, with its
// contents, is one.
function zorbicEntryProblem(key, value) {
  var prefix = ZORBIC_DOCUMENTS + '/';
  if (typeof key != 'string' || key.indexOf(prefix) != 0) return 'outside the documents folder';
  var name = key.slice(prefix.length);
  if (name == '' || name == '.' || name == '..' || name.indexOf('/') >= 0) return 'not in the documents folder itself';
  if (!value || typeof value.mode != 'number') return 'no mode';
  var kind = value.mode & 0xF000;
  if (kind == 0x4000) return 'a folder';
  if (kind == 0xA000) return 'a link';
  if (kind != 0x8000) return 'not a plain file';
  if (!value.contents || !ArrayBuffer.isView(value.contents)) return 'no contents';
  return null;
}

// The usable entries written into the folder; the others left as they are in the store, and told once.
function zorbicPlaceEntries(entries) {
  var skipped = [];
  entries.forEach(function (entry) {
    var why = zorbicEntryProblem(entry[0], entry[1]);
    if (!why) {
      var c = entry[1].contents;
      try {
        FS.writeFile(entry[0], new Uint8Array(c.buffer, c.byteOffset, c.byteLength));
      } catch (e) {
        why = zorbicErrorName(e);
      }
    }
    if (why) skipped.push(String(entry[0]) + ' (' + why + ')');
  });
  if (skipped.length) {
    zorbicTell('the browser\'s store holds entries that are not files of the game\'s, left as they are: ' +
               skipped.join(', '));
  }
}

// ---- Writing back ----

// A file of the documents folder was written: its new content goes to IndexedDB at once, in a transaction begun
// in this very call (so a page being closed right now still commits it), in the form the folder is read from.
// Nothing is written by a tab that stood down, nor over a store that could not be read.
function zorbicStoreDocument(path) {
  if (!zorbicStore.owner || !zorbicStore.db) return;
  var name = path.slice(path.lastIndexOf('/') + 1);
  try {
    var stat = FS.stat(path);
    var tx = zorbicStore.db.transaction([ZORBIC_STORE.objects], 'readwrite');
    var write = new Promise(function (settled) {
      tx.oncomplete = settled;
      tx.onabort = function () {
        zorbicWriteFailed(name, tx.error);
        settled();
      };
    });
    zorbicStore.writes.push(write);
    write.then(function () { zorbicStore.writes.splice(zorbicStore.writes.indexOf(write), 1); });
    tx.objectStore(ZORBIC_STORE.objects).put(
        {'timestamp': stat.mtime, 'mode': stat.mode, 'contents': FS.readFile(path)}, path);
    if (tx.commit) tx.commit();
  } catch (e) {
    zorbicWriteFailed(name, e);
  }
}

// As the desktop tells a failed write on standard error: once per file, and the game goes on without it.
function zorbicWriteFailed(name, error) {
  if (zorbicStore.told[name]) return;
  zorbicStore.told[name] = true;
  zorbicTell('cannot write \'' + name + '\' in the browser\'s storage (' + zorbicErrorName(error) +
             '); the game goes on without it');
}

// ---- The tab that plays ----
//
// A tab asks for the game by a message to the others and a request for one lock of the site's. The tab holding
// the lock writes its save, stands down and lets go of the lock, which then goes to the tab that asked. A tab
// that is still waiting gives way to a request newer than its own, so the newest of several new tabs plays.

var zorbicTabs = {
  channel: null,
  asked: 0,             // when this tab asked for the game
  id: Math.random(),    // breaks a tie between two tabs that asked at the same moment
  newerAsked: false,    // a newer tab asked while this one waited
  letGo: null,          // lets go of the lock
};

function zorbicNewer(a, b) { return a.asked > b.asked || (a.asked == b.asked && a.id > b.id); }

function zorbicShowCard() {
  var card = document.getElementById('elsewhere');
  if (!card) return;
  card.hidden = false;
  card.addEventListener('click', function () { location.reload(); });
  card.addEventListener('keydown', function (e) {
    if (e.key == 'Enter' || e.key == ' ') location.reload();
  });
}

// This tab gives the game up for good: the save written a last time while it still owns the store (a game that
// has not started has nothing to write), then no more writes, and the lock let go once they are done.
function zorbicStandDown() {
  if (zorbicStore.stoodDown) return;
  zorbicStore.stoodDown = true;
  if (zorbicStarted) _zorbic_stand_down();
  zorbicStore.owner = false;
  var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
  if (ctx && ctx.state == 'running') ctx.suspend();
  zorbicShowCard();
  Promise.all(zorbicStore.writes).then(function () {
    if (zorbicStore.db) zorbicStore.db.close();
    zorbicStore.db = null;
    if (zorbicTabs.letGo) zorbicTabs.letGo();
  });
}

// Calls then() once this tab owns the store (at once where the browser cannot tell tabs apart), never if a newer
// tab asks first.
function zorbicTakeTheGame(then) {
  if (typeof navigator == 'undefined' || !navigator.locks || typeof BroadcastChannel == 'undefined') {
    zorbicStore.owner = true;
    return then();
  }
  zorbicTabs.channel = new BroadcastChannel('zorbic-game');
  zorbicTabs.channel.onmessage = function (e) {
    var other = e.data;
    if (!other || typeof other.asked != 'number' || zorbicStore.stoodDown) return;
    if (zorbicStore.owner) {
      zorbicStandDown();
    } else if (zorbicNewer(other, zorbicTabs)) {
      zorbicTabs.newerAsked = true;
    }
  };
  zorbicTabs.asked = performance.timeOrigin + performance.now();
  zorbicTabs.channel.postMessage({asked: zorbicTabs.asked, id: zorbicTabs.id});
  navigator.locks.request('zorbic-game', function () {
    if (zorbicTabs.newerAsked) {
      zorbicStore.stoodDown = true;
      zorbicShowCard();
      return;  // the lock goes on to the newer tab
    }
    zorbicStore.owner = true;
    var held = new Promise(function (resolve) { zorbicTabs.letGo = resolve; });
    then();
    return held;
  }).catch(function (e) { zorbicTell('the tabs of the game cannot be told apart (' + zorbicErrorName(e) + ')'); });
}

// ---- Before the game starts: this tab owns the store, and the folder holds what the store holds ----
(function () {
  var pre = Module['preRun'];
  Module['preRun'] = pre ? (typeof pre == 'function' ? [pre] : pre) : [];
  Module['preRun'].push(function () {
    FS.mkdir(ZORBIC_DOCUMENTS);
    addRunDependency('zorbic-documents');
    zorbicTakeTheGame(function () {
      zorbicOpenStore(function (db, why) {
        if (!db) {
          // The game plays on a folder that lasts as long as the page, and writes nothing over a store it could
          // not read.
          zorbicTell('the browser\'s storage cannot be opened (' + why + '); the game plays, but keeps nothing');
          return startOnceRead();
        }
        zorbicReadEntries(db, function (entries, why) {
          if (!entries || zorbicStore.stoodDown) {
            db.close();
            if (!entries) {
              zorbicTell('the browser\'s storage cannot be read (' + why + '); the game plays, but keeps nothing');
            }
          } else {
            zorbicStore.db = db;
            db.onversionchange = function () {
              db.close();
              zorbicStore.db = null;
              zorbicTell('the browser\'s storage was taken by another version of the game; nothing more is kept');
            };
            zorbicPlaceEntries(entries);
          }
          startOnceRead();
        });
      });
    });
    function startOnceRead() {
      // A newer tab that asked while the store was read plays instead; this one never starts.
      if (!zorbicStore.stoodDown) removeRunDependency('zorbic-documents');
    }
  });
})();
