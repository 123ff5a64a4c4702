#pragma once
// The front screens played as a player would: taps where the buttons are drawn, and a look at what the scene on
// screen holds.

#include <optional>
#include <string>
#include <vector>

#include "core_game_fixture.h"

namespace screenstest {

// Where a player touches, in content units.
inline constexpr const char* kTapYes = "tap 240 160";
inline constexpr const char* kTapNo = "tap 240 232";
inline constexpr const char* kTapPlay = "tap 340 160";
inline constexpr const char* kTapAnswers = "tap 340 216";
inline constexpr const char* kTapFrameBorder = "tap 110 290";  // the frame's lower edge, below the clip
inline constexpr const char* kTapClip = "tap 110 140";         // the clip itself, inside the frame
inline constexpr const char* kTapNormal = "tap 75 185";
inline constexpr const char* kTapMirror = "tap 185 185";
inline constexpr const char* kTapSuddenDeath = "tap 295 185";
inline constexpr const char* kTapEndurance = "tap 405 185";
inline constexpr const char* kTapBack = "tap 449 31";  // 1440 x 960: the visible area is the content area

// Every object under `root` that shows this image or this text.
inline void collect(const eng::DisplayObject& o, const std::string& what, std::vector<eng::DisplayObject*>& out) {
  if (const auto* img = dynamic_cast<const eng::Image*>(&o); img && img->file() == what)
    out.push_back(const_cast<eng::Image*>(img));
  if (const auto* txt = dynamic_cast<const eng::Text*>(&o); txt && txt->text() == what)
    out.push_back(const_cast<eng::Text*>(txt));
  if (const auto* g = dynamic_cast<const eng::Group*>(&o)) {
    for (int i = 0; i < g->numChildren(); ++i) collect(*g->child(i), what, out);
  }
}

// The one object of the scene on screen that shows this image or text (null when there is not exactly one).
inline eng::DisplayObject* inScene(const std::string& what) {
  std::vector<eng::DisplayObject*> found;
  if (eng::Scene* s = eng::currentScene()) collect(*s->view, what, found);
  return found.size() == 1 ? found.front() : nullptr;
}

// The fill colour of that one object, or none.
inline std::optional<eng::Color> fillOf(const std::string& what) {
  const eng::DisplayObject* o = inScene(what);
  return o ? std::optional(o->fillColor()) : std::nullopt;
}

// Every text of the dump that contains these words, bottom to top.
inline std::vector<nlohmann::json> textsContaining(const nlohmann::json& dump, const std::string& words) {
  std::vector<nlohmann::json> found;
  for (const auto& o : dump["objects"])
    if (o["text"].is_string() && o["text"].get<std::string>().find(words) != std::string::npos) found.push_back(o);
  return found;
}

inline int countKind(const nlohmann::json& dump, const std::string& kind) {
  int n = 0;
  for (const auto& o : dump["objects"]) n += o["kind"] == kind;
  return n;
}

class Screens : public coretest::Game {
 protected:
  // A launch that has answered the sound prompt and stands on the main menu.
  void launchToMenu(bool sounds = true) {
    launch();
    run("wait 100");
    run(sounds ? kTapYes : kTapNo);
    run("wait 100");
    ASSERT_EQ(eng::currentSceneName(), "menu");
  }
  void launchToModeSelection() {
    launchToMenu();
    run(kTapPlay);
    run("wait 100");
    ASSERT_EQ(eng::currentSceneName(), "pregame");
  }
  // Starts the next launch with this save file.
  void saveBeforeLaunch(const settings::Table& t) { writeFile(settings::kSaveFile, settings::encode(t)); }
};

}  // namespace screenstest
