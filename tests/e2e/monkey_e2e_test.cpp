// A restless player: thousands of random touches, drags, shakes, turns of the device, waits, videos and alert
// presses, over every question of a run, the continue offer and the screens. Whatever comes, no handler may fail,
// the sanitizers must stay quiet, and the game must still answer and still play afterwards.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../game/question_fixture.h"
#include "core/startup.h"
#include "eng.h"
#include "support/harness.h"

namespace {

using namespace qtest;

// One random player action as a protocol line; now and then a jump to another question, as a continue or the next
// riddle would bring.
std::string randomAction(std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Points reach past the content area into the bleed bands and beyond the screen's edges.
  auto point = [&] { return std::to_string(pick(-40, 520)) + " " + std::to_string(pick(-30, 350)); };
  const int roll = pick(0, 999);
  if (roll < 25) return "goto Question" + std::to_string(pick(1, 45));
  if (roll < 350) return "tap " + point();
  if (roll < 550) return "drag " + point() + " " + point() + " " + std::to_string(pick(1, 20));
  if (roll < 600) {
    static const char* const phases[] = {"down", "move", "up", "cancel"};
    return std::string(phases[pick(0, 3)]) + " " + point();
  }
  if (roll < 630) return "shake";
  if (roll < 660) return pick(0, 1) ? "tilt upside-down" : "tilt upright";
  if (roll < 680) {
    std::ostringstream accel;
    std::uniform_real_distribution<float> g(-2, 2);
    accel << "accel " << g(rng) << ' ' << g(rng) << ' ' << g(rng);
    return accel.str();
  }
  if (roll < 800) {
    static const int waits[] = {16, 50, 100, 300, 700, 1500};
    return "wait " + std::to_string(waits[pick(0, 5)]);
  }
  if (roll < 830) return pick(0, 1) ? "ads available" : "ads unavailable";
  if (roll < 860) {
    static const char* const endings[] = {"completed", "failed", "skipped"};
    return std::string("video ") + endings[pick(0, 2)];
  }
  if (roll < 890) {
    static const char* const labels[] = {"Yes", "No", "Dismiss"};
    return std::string("alert ") + labels[pick(0, 2)];
  }
  if (roll < 900) {
    static const char* const others[] = {"suspend", "resume", "key F1", "key S", "key U", "key Escape"};
    return others[pick(0, 5)];
  }
  if (roll < 905) {
    static const char* const screens[] = {"menu", "pregame", "gameover", "gamecomplete", "answers", "soundsscreen"};
    return std::string("goto ") + screens[pick(0, 5)];
  }
  return "frames " + std::to_string(pick(1, 30));
}

// Taps the lowest object on screen showing this image or text, where the screen shows it, and lets the change of
// scene that follows settle.
void tapOn(Harness& game, const std::string& what) {
  const json o = objectShowing(game.dump(), what);
  ASSERT_FALSE(o.is_null()) << what << " is not on screen";
  game.run("tap " + at(o) + "\nwait 300");
}

class Monkey : public testing::TestWithParam<uint32_t> {};

TEST_P(Monkey, NoHandlerFailsAndTheGamePlaysOnWhateverThePlayerDoes) {
  HarnessOptions o;
  o.seed = GetParam();
  Harness game(o, zorbicStartup);
  std::vector<std::string> failures;
  eng::setErrorHook(
      [&failures](const char* where, const char* what) { failures.push_back(std::string(where) + ": " + what); });

  // Into a Normal run as a player gets there: the sound prompt, Play, the Normal icon.
  game.run("wait 200\ntap 240 160\nwait 300\ntap 340 160\nwait 300\ntap 75 185\nwait 300");
  ASSERT_EQ(game.dump()["scene"], "Question1");

  std::mt19937 rng(GetParam());
  std::string lastLine;
  for (int i = 0; i < 6000 && failures.empty(); ++i) {
    lastLine = randomAction(rng);
    game.run(lastLine);
    if (i % 250 == 0) {
      ASSERT_TRUE(game.dump().is_object()) << "after " << lastLine;
    }
  }
  EXPECT_TRUE(failures.empty()) << "a handler failed with \"" << failures.front() << "\" after " << lastLine;

  // Still a game. The player closes whatever the restless one left open (alerts, the continue offer, the help),
  // comes back to the menu, and a fresh run starts on Question1.
  game.run("resume\nvideo skipped\nwait 300");
  for (int tries = 0; tries < 10; ++tries) {
    const json d = game.dump();
    if (!d["alerts"].empty()) {
      game.run("alert " + d["alerts"].back()["buttons"][0].get<std::string>());
    } else if (const json close = objectShowing(d, "CloseButton.png");
               d["continueOffer"].get<bool>() && !close.is_null()) {
      game.run("tap " + at(close));
    } else if (!objectShowing(d, "Tap or press any key to close").is_null()) {
      game.run("key F1");
    } else {
      break;
    }
    game.run("wait 100");
  }
  // The run ends as a player's would: no video to be had, and taps beside the sleigh of Question 6 until the lives
  // are gone.
  game.run("ads unavailable\nwait 100\ngoto Question6\nwait 300");
  ASSERT_EQ(game.dump()["scene"], "Question6");
  for (int misses = 0; misses < 40 && game.dump()["scene"] == "Question6"; ++misses) game.run("tap 240 300\nwait 50");
  game.run("wait 300");
  ASSERT_EQ(game.dump()["scene"], "gameover");
  tapOn(game, "Again?");
  ASSERT_EQ(game.dump()["scene"], "menu");
  tapOn(game, "ButtonRed.png");  // Play, the menu's first button
  ASSERT_EQ(game.dump()["scene"], "pregame");
  tapOn(game, "ModeNormal.png");
  const json d = game.dump();
  EXPECT_EQ(d["scene"], "Question1");
  EXPECT_EQ(d["lives"], 10);
  EXPECT_EQ(d["time"], 0);
  EXPECT_EQ(d["numberOfQuestions"], 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, testing::Range(1u, 7u));

}  // namespace
