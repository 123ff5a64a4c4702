#pragma once
// A whole game started in-process, headless, in a fresh documents folder, driven by protocol lines, plus probe
// scenes that record the run as they see it when they are built.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/run.h"
#include "core/settings.h"
#include "core/snow.h"
#include "core/startup.h"
#include "eng.h"
#include "support/harness.h"
#include "support/tempfolder.h"

namespace coretest {

// What a probe scene saw while it was being built.
struct Sighting {
  std::string scene;
  int time = 0, lives = 0, questions = 0;
  std::string mode;
  bool hudVisible = false, snowing = false;
};

inline std::vector<Sighting>& sightings() {
  static std::vector<Sighting> s;
  return s;
}
inline int& sceneTouches() {
  static int n = 0;
  return n;
}

inline bool hudVisible() {
  if (!HUD || HUD->numChildren() == 0) return false;
  for (int i = 0; i < HUD->numChildren(); ++i)
    if (HUD->child(i)->alpha < 1) return false;
  return true;
}

// A scene that records the run, counts itself like a question when asked, takes every touch that reaches it
// (counting those that begin) and carries the HUD on top.
class ProbeScene : public eng::Scene {
 public:
  ProbeScene(const std::string& name, int questionNumber) {
    if (questionNumber > 0) {
      ++numberOfQuestions;
      currentQuestion = questionNumber;
    }
    sightings().push_back(
        {name, getTime(), getLives(), numberOfQuestions, playerMode, hudVisible(), snow::isSnowing()});
    eng::Rect* floor = eng::newRect(view, WIDTH / 2, HEIGHT / 2, BG_WIDTH, BG_HEIGHT);
    floor->setFillColor(40, 60, 90);
    floor->setTouchHandler([](const eng::Touch& t) {
      if (t.phase == eng::Phase::Began) ++sceneTouches();
      return true;
    });
    view->insert(HUD);
    doMirrorMode();
  }
};

inline void registerProbes() {
  static bool done = false;
  if (done) return;
  done = true;
  eng::registerScene("probe_gameover", [] { return std::make_unique<ProbeScene>("probe_gameover", 0); });
  eng::registerScene("probe_gamecomplete", [] { return std::make_unique<ProbeScene>("probe_gamecomplete", 0); });
  for (int n = 1; n <= 3; ++n) {
    const std::string name = "probe_question" + std::to_string(n);
    eng::registerScene(name, [name, n] { return std::make_unique<ProbeScene>(name, n); });
  }
}

class Game : public testing::Test {
 protected:
  void SetUp() override {
    registerProbes();
    sightings().clear();
    sceneTouches() = 0;
    options.seed = 7;
    options.documentsDir = documents_.string();
  }

  void TearDown() override {
    quit();
    continueRoutes() = ContinueRoutes{};
  }

  // Starts the game (afresh, in the same documents folder, when it was already running); the continue decisions
  // lead to the probe scenes.
  void launch() {
    quit();
    game_ = std::make_unique<Harness>(options, zorbicStartup);
    continueRoutes() = {
        .questionPrefix = "probe_question", .gameover = "probe_gameover", .gamecomplete = "probe_gamecomplete"};
  }

  void run(const std::string& script) { game_->run(script); }
  // The protocol's error lines since the last call; the test takes responsibility for them.
  std::vector<std::string> newErrors() {
    const auto& all = game_->errors();
    std::vector<std::string> fresh(all.begin() + static_cast<long>(errorsSeen_), all.end());
    errorsSeen_ = all.size();
    return fresh;
  }
  nlohmann::json dump() { return game_->dump(); }

  // Changes scene once the change under way (if any) has finished.
  void goTo(const std::string& scene) {
    run("wait 100");
    ASSERT_TRUE(eng::gotoScene(scene)) << scene;
    run("wait 100");
  }

  // A run in progress on the probe question 3, as mode selection and the questions would leave it.
  void startRunOnQuestion3(const std::string& mode, int lives) {
    playerMode = mode;
    wantsMirrorMode = mode == "mirror";
    setGameLives(lives);
    numberOfQuestions = 2;
    startMainTimer();
    showHUD();
    goTo("probe_question3");
  }

  std::string file(const char* name) const {
    std::ifstream in(documents_ / name, std::ios::binary);
    if (!in) return "<absent>";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void writeFile(const char* name, const std::string& content) const {
    std::ofstream(documents_ / name, std::ios::binary) << content;
  }

  // Objects of the dump whose image or text is the given one.
  static std::vector<nlohmann::json> objectsShowing(const nlohmann::json& dump, const std::string& what) {
    std::vector<nlohmann::json> found;
    for (const auto& o : dump["objects"]) {
      if ((o["image"].is_string() && o["image"] == what) || (o["text"].is_string() && o["text"] == what))
        found.push_back(o);
    }
    return found;
  }

  HarnessOptions options;

 private:
  // Every script line must have been understood.
  void quit() {
    if (!game_) return;
    const auto unexpected = newErrors();
    EXPECT_TRUE(unexpected.empty()) << unexpected.front();
    game_.reset();
    errorsSeen_ = 0;
  }
  testsupport::TempFolder documents_{"zorbic-core"};
  std::unique_ptr<Harness> game_;
  size_t errorsSeen_ = 0;
};

}  // namespace coretest
