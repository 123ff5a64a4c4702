// The dump: one JSON line with the protocol's fields in their fixed order, the engine's own (the scene, alerts,
// sounds, music, addresses opened, every object on screen as seen) and those the game provides.

#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "audio/audio.h"
#include "platform/platform_internal.h"
#include "scene/scene.h"
#include "ui/ui.h"

namespace eng::platform {
namespace {

// The map keeps its keys sorted, and that is what puts the game's extra fields in name order in
// dumpLine. As a function's static it is built at first use, so a field can be registered at any
// point of start-up.
std::map<std::string, std::function<std::string()>>& dumpFields() {
  static std::map<std::string, std::function<std::string()>> f;
  return f;
}

// The fields of a dump, in their fixed order; fields the game adds beyond these follow, by name.
constexpr const char* kDumpOrder[] = {
    "scene",           "time",          "lives",           "numberOfQuestions",
    "currentQuestion", "playerMode",    "wantsMirrorMode", "hud",
    "alerts",          "continueOffer", "video",           "sounds",
    "music",           "save",          "analytics",       "urls",
    "reviewRequests",  "objects",
};

// The turn of an object as seen on screen: its rotation and its parents', each counted the other way round when
// an odd number of mirror flips lies above it; in (-180, 180].
double seenRotation(const DisplayObject& obj) {
  // The chain is gathered from the object upwards, then read backwards, because a flip changes
  // only the turns below it.
  std::vector<const DisplayObject*> chain;
  for (const DisplayObject* o = &obj; o; o = o->parent()) chain.push_back(o);
  double total = 0;
  int parity = 1;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    // An object's own flip comes after its own turn is added, so it counts for its children alone.
    // A parent turned 30 with xScale -1 and a child turned 10 give 30 - 10 = 20.
    total += parity * (*it)->rotation;
    // Flipping both axes gives a positive product and leaves the direction of turning as it was.
    if ((*it)->xScale * (*it)->yScale < 0) parity = -parity;
  }
  // fmod keeps the sign, so r lies between -360 and 360 and one correction is enough: 270 becomes
  // -90, and -180 becomes 180.
  double r = std::fmod(total, 360.0);
  if (r <= -180) r += 360;
  if (r > 180) r -= 360;
  return r;
}

// Alphas multiply up the parents: 0.5 inside a group of 0.5 is seen as 0.25.
double seenAlpha(const DisplayObject& obj) {
  double a = 1;
  for (const DisplayObject* o = &obj; o; o = o->parent()) a *= o->alpha;
  return a;
}

// Null stands for a group, which objectsJson leaves out.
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
    // Leaving before `first` is touched keeps a skipped group from putting a stray comma in the
    // list.
    if (!kind) return;
    // The x and y written are the middle of these bounds.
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
  // Taking empties the list, so an address is told by one dump and is gone from the next.
  if (name == "urls") return jsonStrings(takeOpenedURLs());
  if (name == "objects") return objectsJson();
  // A field of the fixed order that nobody provides, such as "lives", still appears, as null.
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
    case nlohmann::ordered_json::value_t::string: out += jsonString(j.get<std::string>()); break;
    // A float with a whole value loses its point: 2.0 is written as 2.
    case nlohmann::ordered_json::value_t::number_float: out += impl::formatNumber(j.get<double>()); break;
    default: out += j.dump();  // whole numbers, true, false, null
  }
}

std::string normalised(const std::string& text) {
  // The last argument turns exceptions off: text that does not parse comes back as a discarded
  // value.
  const auto j = nlohmann::ordered_json::parse(text, nullptr, false);
  if (j.is_discarded()) return text;  // left as it came, so a broken value shows where it is
  std::string out;
  writeJson(j, out);
  return out;
}

// A provider set by the game wins over the engine's field of the same name, which is then not
// asked at all. An empty function counts as no provider.
std::string fieldValue(const std::string& name) {
  auto it = dumpFields().find(name);
  if (it == dumpFields().end() || !it->second) return engineField(name);
  try {
    std::string v = it->second();
    return v.empty() ? "null" : normalised(v);
  } catch (...) {
    // A provider that throws costs only its own field; the rest of the line is still written.
    return "null";
  }
}

}  // namespace

namespace impl {

// Rounds to two decimals and drops trailing zeros: 1.5 stays 1.5, and 2.999 becomes 3. JSON has no
// infinity or NaN, so those become null.
std::string formatNumber(double v) {
  if (!std::isfinite(v)) return "null";
  double r = std::round(v * 100) / 100;
  // Negative zero compares equal to zero, so -0.004, rounded to -0, is replaced by plain 0.
  if (r == 0) r = 0;  // no "-0"
  char buf[64];
  if (std::fabs(r) < 1e15 && r == std::floor(r)) {
    std::snprintf(buf, sizeof buf, "%.0f", r);
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%.2f", r);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // Stripping zeros stops at the point, so the digits of a large whole number that came through
  // "%.2f" stay intact.
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace impl

// A second call for the same field replaces the first. The function runs at each dump, not here,
// so whatever it refers to must still exist then.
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
    // Without this check a game field with a standard name, already written in its fixed place,
    // would appear twice.
    for (const char* s : kDumpOrder) standard = standard || name == s;
    if (!standard) add(name);
  }
  return out + "}";
}

std::string jsonString(const std::string& s) {
  std::string out = "\"";
  // Read as unsigned, the bytes of a UTF-8 character are 0x80 or more and pass through unchanged;
  // as signed values they could fall below 0x20 and be escaped.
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

}  // namespace eng::platform
