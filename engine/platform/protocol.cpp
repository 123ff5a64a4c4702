// The command protocol: one line per command, from a script, a pipe or a test, on the virtual clock; `dump` tells
// what the game is showing as one JSON line, `screenshot` saves what the player would see.

#include <SDL.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>

#include "audio/audio.h"
#include "display/image_codec.h"
#include "input/input.h"
#include "internal.h"
#include "platform/command_line.h"
#include "platform/platform_internal.h"
#include "scene/scene.h"
#include "time/time.h"
#include "ui/ui.h"

namespace eng::platform {
namespace {

std::map<std::string, CommandHandler>& commands() {
  static std::map<std::string, CommandHandler> c;
  return c;
}

std::map<std::string, std::function<std::string()>>& dumpFields() {
  static std::map<std::string, std::function<std::string()>> f;
  return f;
}

std::function<void(const std::string&)>& protocolOut() {
  static std::function<void(const std::string&)> out;
  return out;
}

std::function<void(const std::string&)>& protocolErr() {
  static std::function<void(const std::string&)> err;
  return err;
}

void writeOut(const std::string& line) {
  if (protocolOut()) {
    protocolOut()(line);
  } else {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

void writeErr(const std::string& line) {
  if (protocolErr()) {
    protocolErr()(line);
  } else {
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
  }
}

// The fields of a dump, in their fixed order; fields the game adds beyond these follow, by name.
constexpr const char* kDumpOrder[] = {
    "scene", "time",  "lives", "numberOfQuestions", "currentQuestion", "playerMode", "wantsMirrorMode",
    "hud",   "alerts", "continueOffer", "video", "sounds", "music", "save", "analytics", "urls",
    "reviewRequests", "objects",
};

// Longest stretch of virtual time a single `wait` or `frames` may ask for: a day, so a typo cannot hang a run.
constexpr double kMaxWaitMs = 24.0 * 3600 * 1000;
constexpr long kMaxFrames = 24L * 3600 * kStepsPerSecond;

// ---- The commands ----

struct Command {
  std::vector<std::string> args;  // the words after the command's name
  std::string rest;               // everything after the name, trimmed (labels and paths may hold spaces)
  // The word at `i`, or an empty one past the end: no command can read beyond the words it was given.
  const std::string& arg(size_t i) const {
    static const std::string kNone;
    return i < args.size() ? args[i] : kNone;
  }
};

// Input echoed in an error line, in quotes and clipped: a million digits print as 80 and an ellipsis.
std::string quoted(const std::string& input) {
  // Appended piece by piece: GCC 12 warns, wrongly, of overlapping copies in "'" + s + "'" once it is inlined.
  const std::string echo = clippedEcho(input);
  std::string q;
  q.reserve(echo.size() + 2);
  q += '\'';
  q += echo;
  q += '\'';
  return q;
}
using Builtin = bool (*)(const Command& c, std::string& error);

bool wantArgs(const Command& c, size_t low, size_t high, const char* usage, std::string& error) {
  if (c.args.size() >= low && c.args.size() <= high) return true;
  error = std::string("usage: ") + usage;
  return false;
}

bool parsePoints(const Command& c, size_t count, std::vector<float>& out, std::string& error) {
  for (size_t i = 0; i < count; ++i) {
    double v = 0;
    if (!parseNumber(c.arg(i), v)) {
      error = quoted(c.arg(i)) + " is not a number";
      return false;
    }
    out.push_back(static_cast<float>(v));
  }
  return true;
}

template <Phase P>
bool touchPhase(const Command& c, std::string& error) {
  static constexpr const char* kUsage[] = {"down X Y", "move X Y", "up X Y", "cancel X Y"};
  if (!wantArgs(c, 2, 2, kUsage[static_cast<int>(P)], error)) return false;
  std::vector<float> p;
  if (!parsePoints(c, 2, p, error)) return false;
  impl::touch(P, p[0], p[1]);
  return true;
}

bool tap(const Command& c, std::string& error) {
  if (!wantArgs(c, 2, 2, "tap X Y", error)) return false;
  std::vector<float> p;
  if (!parsePoints(c, 2, p, error)) return false;
  impl::touch(Phase::Began, p[0], p[1]);
  impl::stepOnce();
  impl::touch(Phase::Ended, p[0], p[1]);
  return true;
}

bool drag(const Command& c, std::string& error) {
  if (!wantArgs(c, 4, 5, "drag X1 Y1 X2 Y2 [N]", error)) return false;
  std::vector<float> p;
  if (!parsePoints(c, 4, p, error)) return false;
  long n = 10;
  if (c.args.size() == 5 && (!parseCount(c.arg(4), n) || n < 1 || n > kMaxFrames)) {
    error = "the number of moves must be a whole number from 1";
    return false;
  }
  impl::touch(Phase::Began, p[0], p[1]);
  for (long i = 1; i <= n; ++i) {
    impl::stepOnce();
    const float f = static_cast<float>(i) / static_cast<float>(n);
    impl::touch(Phase::Moved, p[0] + (p[2] - p[0]) * f, p[1] + (p[3] - p[1]) * f);
  }
  impl::stepOnce();
  impl::touch(Phase::Ended, p[2], p[3]);
  return true;
}

bool shake(const Command& c, std::string& error) {
  if (!wantArgs(c, 0, 0, "shake", error)) return false;
  pressKey("S");
  return true;
}

bool tilt(const Command& c, std::string& error) {
  if (!wantArgs(c, 1, 1, "tilt upside-down|upright", error)) return false;
  if (c.arg(0) != "upside-down" && c.arg(0) != "upright") {
    error = "tilt upside-down or tilt upright, not " + quoted(c.arg(0));
    return false;
  }
  impl::state().upsideDown = c.arg(0) == "upside-down";
  setDeviceGravity(impl::state().upsideDown ? 1.f : -1.f, 0, 0);
  return true;
}

bool accel(const Command& c, std::string& error) {
  if (!wantArgs(c, 3, 4, "accel GX GY GZ [shake]", error)) return false;
  std::vector<float> g;
  if (!parsePoints(c, 3, g, error)) return false;
  if (c.args.size() == 4 && c.arg(3) != "shake") {
    error = "the fourth word of accel can only be 'shake'";
    return false;
  }
  injectAccelerometer(AccelEvent{g[0], g[1], g[2], c.args.size() == 4});
  return true;
}

bool wait(const Command& c, std::string& error) {
  double ms = 0;
  if (!wantArgs(c, 1, 1, "wait MS", error)) return false;
  if (!parseNumber(c.arg(0), ms) || ms < 0 || ms > kMaxWaitMs) {
    error = "wait wants milliseconds from 0 to a day, not " + quoted(c.arg(0));
    return false;
  }
  if (impl::state().suspended) return true;  // a suspended game's clock stands still
  // Steps fall at whole multiples of 1000/60 ms of virtual time; what is left over waits for the next `wait`.
  impl::AppState& s = impl::state();
  s.clockCarry += std::llround(ms * 60);
  while (s.clockCarry >= 1000 && !s.suspended) {
    s.clockCarry -= 1000;
    impl::stepOnce();
  }
  return true;
}

bool frames(const Command& c, std::string& error) {
  long n = 0;
  if (!wantArgs(c, 1, 1, "frames N", error)) return false;
  if (!parseCount(c.arg(0), n) || n > kMaxFrames) {
    error = "frames wants a whole number of steps, not " + quoted(c.arg(0));
    return false;
  }
  for (long i = 0; i < n; ++i) impl::stepOnce();
  return true;
}

bool alert(const Command& c, std::string& error) {
  if (c.rest.empty()) {
    error = "usage: alert LABEL";
    return false;
  }
  if (ui::pressAlertButton(c.rest)) return true;
  error = ui::openAlerts().empty() ? "no alert box is open" : "the top alert box has no button " + quoted(c.rest);
  return false;
}

bool key(const Command& c, std::string& error) {
  if (!wantArgs(c, 1, 1, "key NAME", error)) return false;
  std::string name;
  for (char ch : c.arg(0)) name += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (name != "S" && name != "U" && name != "F1" && name != "F11" && name != "ESCAPE") {
    error = "no key " + quoted(c.arg(0)) + " (the keys are S, U, F1, F11 and Escape)";
    return false;
  }
  pressKey(name);
  return true;
}

bool goTo(const Command& c, std::string& error) {
  if (!wantArgs(c, 1, 1, "goto SCENE", error)) return false;
  if (!hasScene(c.arg(0))) {
    error = "no scene named " + quoted(c.arg(0));
    return false;
  }
  if (!gotoScene(c.arg(0))) {
    error = "goto " + clippedEcho(c.arg(0)) + " ignored: a change of scene is under way";
    return false;
  }
  return true;
}

bool appEvent(const Command& c, std::string& error, const char* usage, void (*fn)()) {
  if (!wantArgs(c, 0, 0, usage, error)) return false;
  fn();
  return true;
}
bool suspendCommand(const Command& c, std::string& error) { return appEvent(c, error, "suspend", impl::suspend); }
bool resumeCommand(const Command& c, std::string& error) { return appEvent(c, error, "resume", impl::resume); }
bool exitCommand(const Command& c, std::string& error) { return appEvent(c, error, "exit", requestExit); }

bool screenshotCommand(const Command& c, std::string& error) {
  if (c.rest.empty()) {
    error = "usage: screenshot FILE.png";
    return false;
  }
  if (screenshot(c.rest)) return true;
  error = "could not save the screenshot " + clippedEcho(c.rest) + ": " + SDL_GetError();
  return false;
}

bool dump(const Command& c, std::string& error) {
  if (!wantArgs(c, 0, 0, "dump", error)) return false;
  writeOut(dumpLine());
  return true;
}

const std::map<std::string, Builtin>& builtins() {
  static const std::map<std::string, Builtin> b = {
      {"tap", tap},
      {"down", touchPhase<Phase::Began>},
      {"move", touchPhase<Phase::Moved>},
      {"up", touchPhase<Phase::Ended>},
      {"cancel", touchPhase<Phase::Cancelled>},
      {"drag", drag},
      {"shake", shake},
      {"tilt", tilt},
      {"accel", accel},
      {"wait", wait},
      {"frames", frames},
      {"alert", alert},
      {"key", key},
      {"goto", goTo},
      {"suspend", suspendCommand},
      {"resume", resumeCommand},
      {"exit", exitCommand},
      {"screenshot", screenshotCommand},
      {"dump", dump},
  };
  return b;
}

// ---- The dump ----

// The turn of an object as seen on screen: its rotation and its parents', each counted the other way round when
// an odd number of mirror flips lies above it; in (-180, 180].
double seenRotation(const DisplayObject& obj) {
  std::vector<const DisplayObject*> chain;
  for (const DisplayObject* o = &obj; o; o = o->parent()) chain.push_back(o);
  double total = 0;
  int parity = 1;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    total += parity * (*it)->rotation;
    if ((*it)->xScale * (*it)->yScale < 0) parity = -parity;
  }
  double r = std::fmod(total, 360.0);
  if (r <= -180) r += 360;
  if (r > 180) r -= 360;
  return r;
}

double seenAlpha(const DisplayObject& obj) {
  double a = 1;
  for (const DisplayObject* o = &obj; o; o = o->parent()) a *= o->alpha;
  return a;
}

const char* kindName(Kind k) {
  switch (k) {
    case Kind::Image: return "image";
    case Kind::Text: return "text";
    case Kind::Rect: return "rect";
    case Kind::Circle: return "circle";
    case Kind::Video: return "video";
    case Kind::Group: break;
  }
  return nullptr;
}

std::string jsonStrings(const std::vector<std::string>& list) {
  std::string out = "[";
  for (size_t i = 0; i < list.size(); ++i) out += (i ? ", " : "") + jsonString(list[i]);
  return out + "]";
}

std::string objectsJson() {
  std::string out = "[";
  bool first = true;
  forEachListed([&](const DisplayObject& o, bool touchable) {
    const char* kind = kindName(o.kind());
    if (!kind) return;
    const Bounds b = o.contentBounds();
    std::string image = "null", text = "null";
    if (o.kind() == Kind::Image) image = jsonString(static_cast<const Image&>(o).file());
    if (o.kind() == Kind::Text) text = jsonString(static_cast<const Text&>(o).text());
    out += first ? "" : ", ";
    first = false;
    out += "{\"kind\": \"" + std::string(kind) + "\", \"image\": " + image + ", \"text\": " + text +
           ", \"x\": " + impl::formatNumber(b.centerX()) + ", \"y\": " + impl::formatNumber(b.centerY()) +
           ", \"w\": " + impl::formatNumber(b.width()) + ", \"h\": " + impl::formatNumber(b.height()) +
           ", \"rotation\": " + impl::formatNumber(seenRotation(o)) +
           ", \"alpha\": " + impl::formatNumber(seenAlpha(o)) + ", \"touchable\": " + (touchable ? "true" : "false") +
           "}";
  });
  return out + "]";
}

std::string alertsJson() {
  std::string out = "[";
  auto alerts = ui::openAlerts();
  for (size_t i = 0; i < alerts.size(); ++i) {
    out += (i ? ", " : "");
    out += "{\"title\": " + jsonString(alerts[i].title) + ", \"message\": " + jsonString(alerts[i].message) +
           ", \"buttons\": " + jsonStrings(alerts[i].buttons) + "}";
  }
  return out + "]";
}

std::string engineField(const std::string& name) {
  if (name == "scene") {
    const std::string& scene = currentSceneName();
    return scene.empty() ? "null" : jsonString(scene);
  }
  if (name == "alerts") return alertsJson();
  if (name == "sounds") return jsonStrings(audio::takePlayed());
  if (name == "music") {
    auto music = audio::musicPlaying();
    return music ? jsonString(*music) : "null";
  }
  if (name == "urls") return jsonStrings(takeOpenedURLs());
  if (name == "objects") return objectsJson();
  return "null";
}

// The game's values written the way the engine writes its own: ", " and ": " between items, numbers with at most
// two decimals, the game's key order kept.
void writeJson(const nlohmann::ordered_json& j, std::string& out) {
  switch (j.type()) {
    case nlohmann::ordered_json::value_t::object: {
      out += "{";
      bool first = true;
      for (auto it = j.begin(); it != j.end(); ++it) {
        out += first ? "" : ", ";
        first = false;
        out += jsonString(it.key()) + ": ";
        writeJson(it.value(), out);
      }
      out += "}";
      break;
    }
    case nlohmann::ordered_json::value_t::array: {
      out += "[";
      for (size_t i = 0; i < j.size(); ++i) {
        out += i ? ", " : "";
        writeJson(j[i], out);
      }
      out += "]";
      break;
    }
    case nlohmann::ordered_json::value_t::string:
      out += jsonString(j.get<std::string>());
      break;
    case nlohmann::ordered_json::value_t::number_float:
      out += impl::formatNumber(j.get<double>());
      break;
    default:
      out += j.dump();  // whole numbers, true, false, null
  }
}

std::string normalised(const std::string& text) {
  const auto j = nlohmann::ordered_json::parse(text, nullptr, false);
  if (j.is_discarded()) return text;  // left as it came, so a broken value shows where it is
  std::string out;
  writeJson(j, out);
  return out;
}

std::string fieldValue(const std::string& name) {
  auto it = dumpFields().find(name);
  if (it == dumpFields().end() || !it->second) return engineField(name);
  try {
    std::string v = it->second();
    return v.empty() ? "null" : normalised(v);
  } catch (...) {
    return "null";
  }
}

}  // namespace

namespace impl {

std::string formatNumber(double v) {
  if (!std::isfinite(v)) return "null";
  double r = std::round(v * 100) / 100;
  if (r == 0) r = 0;  // no "-0"
  char buf[64];
  if (std::fabs(r) < 1e15 && r == std::floor(r)) {
    std::snprintf(buf, sizeof buf, "%.0f", r);
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%.2f", r);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace impl

void registerCommand(const std::string& name, CommandHandler handler) { commands()[name] = std::move(handler); }

void runCommandLine(const std::string& rawLine, int lineNumber) {
  const CommandLine parsed = parseCommandLine(rawLine);
  if (parsed.name.empty()) return;  // blank, whitespace only, or a comment
  const std::string& name = parsed.name;
  auto report = [&](const std::string& message) {
    writeErr("line " + std::to_string(lineNumber) + ": " + message);
  };
  if (impl::state().quitting) {
    report(quoted(name) + " after the game has exited");
    return;
  }
  const Command c{parsed.args, parsed.rest};
  std::string error;
  bool ok = true;
  bool known = true;
  guarded("command", [&] {
    if (auto b = builtins().find(name); b != builtins().end()) {
      ok = b->second(c, error);
    } else if (auto g = commands().find(name); g != commands().end() && g->second) {
      ok = g->second(c.args, error);
    } else {
      known = false;
    }
  });
  // A command ends with what it asked to be written on disk: a script killed after it loses nothing it has seen.
  finishDocumentWrites();
  if (!known) {
    report("unknown command " + quoted(name));
  } else if (!ok) {
    report(clippedEcho(name) + ": " + (error.empty() ? "bad arguments" : error));
  }
}

void setDumpField(const std::string& field, std::function<std::string()> jsonValue) {
  dumpFields()[field] = std::move(jsonValue);
}

std::string dumpLine() {
  std::string out = "{";
  bool first = true;
  auto add = [&](const std::string& name) {
    out += (first ? "\"" : ", \"") + name + "\": " + fieldValue(name);
    first = false;
  };
  for (const char* name : kDumpOrder) add(name);
  for (const auto& [name, fn] : dumpFields()) {
    bool standard = false;
    for (const char* s : kDumpOrder) standard = standard || name == s;
    if (!standard) add(name);
  }
  return out + "}";
}

void setProtocolOutput(std::function<void(const std::string& line)> out) { protocolOut() = std::move(out); }
void setProtocolErrorOutput(std::function<void(const std::string& line)> err) { protocolErr() = std::move(err); }

std::string jsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char ch : s) {
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (ch < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", ch);
          out += buf;
        } else {
          out += static_cast<char>(ch);
        }
    }
  }
  return out + "\"";
}

bool screenshot(const std::string& pngPath) {
  if (!impl::createRenderer()) return false;
  SDL_Renderer* r = impl::state().renderer;
  const int w = screen().pixelWidth, h = screen().pixelHeight;
  // Drawn into a texture of the window's size, so the picture never depends on what the window last showed.
  SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  SDL_Texture* previous = SDL_GetRenderTarget(r);
  if (target) SDL_SetRenderTarget(r, target);
  detail::renderFrame(r);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  bool ok = shot && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
  SDL_SetRenderTarget(r, previous);
  if (target) SDL_DestroyTexture(target);
  const detail::ImageCodec* codec = detail::imageCodec();
  if (codec == nullptr) SDL_SetError("the picture library SDL2_image cannot be opened");
  ok = ok && codec != nullptr && codec->SavePNG(shot, pngPath.c_str()) == 0;
  if (shot) SDL_FreeSurface(shot);
  return ok;
}

}  // namespace eng::platform
