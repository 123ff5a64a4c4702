#pragma once
// Question scenes played through the command protocol, as a player would: taps, drags and shakes where the objects
// are on screen, read back from the dump. Shared by the tests of every block of questions.

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/run.h"
#include "core/startup.h"
#include "eng.h"
#include "support/harness.h"

namespace qtest {

using nlohmann::json;

inline std::string str(const json& v) { return v.is_string() ? v.get<std::string>() : ""; }

// Every object of the dump showing this image or text, bottom to top.
inline std::vector<json> objectsShowing(const json& d, const std::string& what) {
  std::vector<json> found;
  for (const auto& o : d["objects"])
    if (o["image"] == what || o["text"] == what) found.push_back(o);
  return found;
}
// The first object of the dump showing this image or text; null when nothing shows it.
inline json objectShowing(const json& d, const std::string& what) {
  for (const auto& o : d["objects"])
    if (o["image"] == what || o["text"] == what) return o;
  return nullptr;
}
// The first text of the dump that contains these words; null when none does.
inline json textContaining(const json& d, const std::string& words) {
  for (const auto& o : d["objects"])
    if (o["text"].is_string() && o["text"].get<std::string>().find(words) != std::string::npos) return o;
  return nullptr;
}
// Fully transparent objects are not listed: they count as alpha 0.
inline float alphaOf(const json& d, const std::string& image) {
  const json o = objectShowing(d, image);
  return o.is_null() ? 0.0f : o["alpha"].get<float>();
}
inline int timesHeard(const json& d, const std::string& cue) {
  int n = 0;
  for (const auto& s : d["sounds"])
    if (s == cue) ++n;
  return n;
}
inline bool heard(const json& d, const std::string& cue) { return timesHeard(d, cue) > 0; }
// "x y" for a protocol line.
inline std::string at(float x, float y) {
  std::ostringstream s;
  s << x << ' ' << y;
  return s.str();
}
// "x y" of an object's centre on screen.
inline std::string at(const json& o) { return at(o["x"].get<float>(), o["y"].get<float>()); }

struct Box {
  float xMin, yMin, xMax, yMax;
};
inline Box boxOf(const json& o) {
  const float x = o["x"], y = o["y"], w = o["w"], h = o["h"];
  return {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
}
inline bool overlap(const Box& a, const Box& b) {
  return a.xMin <= b.xMax && b.xMin <= a.xMax && a.yMin <= b.yMax && b.yMin <= a.yMax;
}

// The day the calendar of Question 5 shows (its one-digit green number), or 0.
inline int dayShown(const json& d) {
  for (const auto& o : d["objects"])
    if (o["kind"] == "text" && o["text"].is_string() && o["text"].get<std::string>().size() == 1 &&
        std::isdigit(static_cast<unsigned char>(o["text"].get<std::string>()[0])))
      return std::stoi(o["text"].get<std::string>());
  return 0;
}

inline HarnessOptions seeded(uint32_t seed) {
  HarnessOptions o;
  o.seed = seed;
  return o;
}

// A whole game on the given seed, and a run started as mode selection starts it.
// A run as mode selection starts it (clock at 0 and running, the lives given, the HUD up), with sounds on as the
// sound prompt's "Yes" leaves them; the first scene is the caller's to enter.
inline void startRun(Harness& game, int lives = 10) {
  game.run("wait 100");
  shouldPlaySounds = true;
  resetGameComponents();
  setGameLives(lives);
  startMainTimer();
  showHUD();
}

class QuestionRun : public testing::Test {
 protected:
  explicit QuestionRun(uint32_t seed = 11) : game(seeded(seed), zorbicStartup) {}
  // The mode is process-wide: a Mirror run ends with its test.
  ~QuestionRun() override {
    wantsMirrorMode = false;
    playerMode = "normal";
    undoMirrorMode();
  }

  // A fresh run on the given scene.
  void startRunAt(const std::string& scene, int lives = 10) {
    startRun(game, lives);
    enter(scene);
  }
  void startMirrorRunAt(const std::string& scene) {
    wantsMirrorMode = true;
    playerMode = "mirror";
    startRunAt(scene);
  }
  // Enters the scene afresh (a new instance, new random choices).
  void enter(const std::string& scene) {
    game.run("wait 100\ngoto " + scene + "\nwait 100");  // touches wait for the change of scene to settle
    game.dump();                                         // what came before is not the scene's
  }

  json dump() { return game.dump(); }
  std::string scene() { return dump()["scene"]; }
  int lives() { return dump()["lives"]; }

  // The first object showing this image or text (a failure when there is none).
  json find(const std::string& what) {
    const json o = objectShowing(dump(), what);
    EXPECT_FALSE(o.is_null()) << what << " is not on screen";
    return o;
  }
  // With its last life gone the player takes the continue: a watched video rebuilds the scene.
  void takeTheContinue() { game.run("tap " + at(find("ButtonRed.png")) + "\nvideo completed\nwait 100"); }
  // The same, checking that the offer was up and is gone.
  void continueAfterVideo() {
    ASSERT_EQ(dump()["continueOffer"], true);
    tapOn("Watch Video Ad");
    game.run("video completed\nwait 100");
    ASSERT_EQ(dump()["continueOffer"], false);
  }

  // The end of a solve whose change of scene waits (for a flash, a pop or an animation): `stillMs` from now the
  // scene is still on screen (`why`), and `moreMs` after that the next question is, with every life kept.
  void expectNextQuestionAfter(int stillMs, int moreMs, const std::string& why = "") {
    const std::string from = scene();
    ASSERT_EQ(from.rfind("Question", 0), 0u) << from << " is not a question";
    const std::string next = "Question" + std::to_string(std::stoi(from.substr(8)) + 1);
    game.run("wait " + std::to_string(stillMs));
    EXPECT_EQ(scene(), from) << why;
    game.run("wait " + std::to_string(moreMs));
    const json d = dump();
    EXPECT_EQ(d["scene"], next) << "from " << from;
    EXPECT_EQ(d["lives"], 10) << "from " << from;
  }

  void tapAt(const json& o) { game.run("tap " + at(o["x"], o["y"])); }
  void tapOn(const std::string& what) {
    const json o = objectShowing(dump(), what);
    ASSERT_FALSE(o.is_null()) << what << " is not on screen";
    tapAt(o);
  }

  Harness game;
};

}  // namespace qtest
