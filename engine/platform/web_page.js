// The page's side of the browser edition (linked in front of zorbic.js): the address's flags as the command line,
// device motion, the page being hidden and shown, the first gesture that lets sound start, and window.zorbic for
// the command protocol (the documents folder and the tab that plays are web_documents.js). web.cpp is the game's
// side of each.

// The name a recorded session (?record) is downloaded under, and named by in its first line.
var ZORBIC_RECORDING_NAME = 'zorbic-session.txt';

// ?protocol&seed=N&size=WxH&platform=NAME&platform-version=V: the headless runner's flags; ?record: the session
// recorded (below). Driven by the protocol without a size, the game has the page's canvas as a player's page does,
// and follows its every resize.
var zorbicProtocolOnPage = false;
(function () {
  var query = new URLSearchParams(location.search);
  var args = [];
  if (query.has('protocol')) args.push('--headless');
  if (query.has('record')) args.push('--record=' + ZORBIC_RECORDING_NAME);
  ['seed', 'size', 'platform', 'platform-version'].forEach(function (name) {
    if (query.has(name)) args.push('--' + name + '=' + query.get(name));
  });
  zorbicProtocolOnPage = query.has('protocol') && !query.has('size');
  Module['arguments'] = args;
})();

// Opened for the command protocol, whose commands move the game's clock: a clip's video is then held at the
// game's time rather than let play (display/video_texture.cpp).
var zorbicOnVirtualClock = new URLSearchParams(location.search).has('protocol');

// Set once the game has started; events before that have nothing to reach.
var zorbicStarted = false;

// Where the documents folder is (web_documents.js keeps it in IndexedDB).
var ZORBIC_DOCUMENTS = '/documents';

// ---- Device motion: the readings wait in a queue for the game's next step. ----
var zorbicMotion = [];
var zorbicMotionSeen = false;

function zorbicScreenAngle() {
  if (screen.orientation && typeof screen.orientation.angle == 'number') return screen.orientation.angle;
  if (typeof window.orientation == 'number') return window.orientation;
  return 0;
}

// Whether the page is shown sideways (landscape) now.
function zorbicPageSideways() {
  var type = screen.orientation && screen.orientation.type;
  if (typeof type == 'string') return type.indexOf('landscape') == 0 ? 1 : 0;
  return window.innerWidth > window.innerHeight ? 1 : 0;
}

window.addEventListener('devicemotion', function (e) {
  var a = e.accelerationIncludingGravity;
  if (!a || a.x == null || a.y == null || a.z == null) return;  // a desktop browser with no sensor sends nulls
  zorbicMotionSeen = true;
  if (zorbicMotion.length >= 600) zorbicMotion.shift();
  zorbicMotion.push([a.x, a.y, a.z, zorbicScreenAngle(), performance.now(), zorbicPageSideways()]);
});

// ---- The first gesture: sound may start, and motion may be asked for (browsers that ask the player). ----
(function () {
  var askedForMotion = false;
  function onGesture() {
    var sdl = Module['SDL2'];
    var ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state == 'suspended' && !document.hidden) ctx.resume();
    if (!askedForMotion && typeof DeviceMotionEvent != 'undefined' &&
        typeof DeviceMotionEvent.requestPermission == 'function') {
      askedForMotion = true;
      DeviceMotionEvent.requestPermission().catch(function () {});
    }
  }
  // touchend, not touchstart: browsers count the end of a touch as the gesture that may start sound.
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, onGesture, {capture: true, passive: true});
  });
})();

// ---- The page hidden or shown: the game is suspended and resumed as when a desktop window loses its focus. ----
(function () {
  function hidden() {
    if (!zorbicStarted) return;
    _zorbic_page_hidden();
    var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
    if (ctx && ctx.state == 'running') ctx.suspend();
  }
  function shown() {
    if (!zorbicStarted || document.hidden) return;
    _zorbic_page_shown();
    var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
    if (ctx && ctx.state == 'suspended') ctx.resume();
  }
  document.addEventListener('visibilitychange', function () { document.hidden ? hidden() : shown(); });
  window.addEventListener('pagehide', hidden);
  window.addEventListener('pageshow', shown);
})();

// Called by the game once it has started.
function zorbicStart(protocol) {
  zorbicStarted = true;
  if (!protocol) return;
  window.zorbic = {
    // Runs protocol lines (one, or several separated by line breaks) and gives the lines they printed.
    command: function (text) {
      var out = [];
      String(text).split('\n').forEach(function (line) {
        // Through the heap, whatever its length: ccall would copy the line onto the stack, which a long one
        // overflows. A line the heap has no room for is refused by the game, as an error of its line.
        var bytes = lengthBytesUTF8(line);
        var room = _zorbic_command_room(bytes);
        if (room) stringToUTF8(line, room, bytes + 1);
        out = out.concat(JSON.parse(UTF8ToString(_zorbic_command(room))));
      });
      return out;
    },
  };
}

// ---- ?record: the session written down as a protocol script as it is played (the game hands over its lines),
// downloaded from a small link at the page's corner, and kept in the site's storage when the page is hidden or
// left, so that the next visit offers it too. ----
var ZORBIC_RECORDING_KEY = 'zorbic-recording';
var zorbicRecording = '';

function zorbicRecordLines(text) {
  zorbicRecording += text;
}

(function () {
  var recording = new URLSearchParams(location.search).has('record');
  var kept = null;
  try {
    kept = localStorage.getItem(ZORBIC_RECORDING_KEY);
  } catch (e) {}
  if (!recording && kept == null) return;

  function download(text) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([text], {type: 'text/plain'}));
    a.download = ZORBIC_RECORDING_NAME;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 60000);
  }

  // The recording so far, on disk of the site: a page being closed keeps what was played until then.
  function keep() {
    if (!zorbicStarted) return;
    _zorbic_recording_flush();
    try {
      localStorage.setItem(ZORBIC_RECORDING_KEY, zorbicRecording);
    } catch (e) {}  // no room, or storage refused: the link still has it while the page is open
  }

  function addLink(id, label, take) {
    var box = document.getElementById('recordings');
    if (!box) {
      box = document.createElement('div');
      box.id = 'recordings';
      document.body.appendChild(box);
    }
    var link = document.createElement('a');
    link.id = id;
    link.href = '#';
    link.textContent = label;
    link.addEventListener('click', function (e) {
      e.preventDefault();
      var text = take();
      if (text) download(text);
    });
    box.appendChild(link);
  }

  function addLinks() {
    if (kept != null) addLink('recording-kept', 'Last recording', function () { return kept; });
    if (!recording) return;
    // The download ends with the game's state here and a `dump`, which the replay answers with the same line.
    addLink('recording', 'Recording', function () {
      if (!zorbicStarted) return '';
      _zorbic_recording_checkpoint();
      return zorbicRecording;
    });
    document.addEventListener('visibilitychange', function () { if (document.hidden) keep(); });
    window.addEventListener('pagehide', keep);
  }
  if (document.body) {
    addLinks();
  } else {
    document.addEventListener('DOMContentLoaded', addLinks);
  }
})();
