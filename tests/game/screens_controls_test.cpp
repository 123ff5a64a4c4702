// The desktop's controls: the card a first launch shows once over the menu, the menu's note about it, the card
// holding the run still, and never a word of the keys on a question screen.

#include "screens_fixture.h"

namespace {

using screenstest::Screens;
using screenstest::textsContaining;

bool cardOnScreen(const nlohmann::json& d) { return !textsContaining(d, "Tap or press any key to close").empty(); }

class Controls : public Screens {};

TEST_F(Controls, AFirstLaunchInAWindowShowsTheCardOnceOverTheMenu) {
  options.controlsCard = true;  // as a window does
  launchToMenu();
  auto d = dump();
  ASSERT_TRUE(cardOnScreen(d));
  EXPECT_EQ(d["save"]["ControlsCardShown"], 1);
  // Over everything on the menu, the promotional clip included.
  const auto& objects = d["objects"];
  size_t card = objects.size(), clip = objects.size();
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i]["text"] == "Controls") card = i;
    if (objects[i]["kind"] == "video") clip = i;
  }
  ASSERT_LT(clip, objects.size());
  EXPECT_GT(card, clip);

  // The tap that closes it reaches nothing beneath: the Play button stays where it is.
  run(screenstest::kTapPlay);
  run("wait 100");
  EXPECT_FALSE(cardOnScreen(dump()));
  EXPECT_EQ(eng::currentSceneName(), "menu");

  // Back on the menu later in the same launch, and at the next launch: no card.
  run(screenstest::kTapPlay);
  run("wait 100");
  run(screenstest::kTapBack);
  run("wait 100");
  ASSERT_EQ(eng::currentSceneName(), "menu");
  EXPECT_FALSE(cardOnScreen(dump()));
  run("exit");
  launchToMenu();
  EXPECT_FALSE(cardOnScreen(dump()));
}

TEST_F(Controls, AKeyClosesTheCardToo) {
  options.controlsCard = true;
  launchToMenu();
  ASSERT_TRUE(cardOnScreen(dump()));
  run("key S");
  EXPECT_FALSE(cardOnScreen(dump()));
}

// Scripts stay as they are: a headless run shows no card unless it asks for one, and keeps no mark of it.
TEST_F(Controls, AHeadlessLaunchShowsNoCardOfItsOwn) {
  launchToMenu();
  const auto d = dump();
  EXPECT_FALSE(cardOnScreen(d));
  EXPECT_FALSE(d["save"].contains("ControlsCardShown"));
}

// The menu says where the keys are explained; no question screen ever does: finding them there is the riddle.
TEST_F(Controls, OnlyTheMenuMentionsTheKeys) {
  launchToMenu();
  const auto note = textsContaining(dump(), "F1: controls");
  ASSERT_EQ(note.size(), 1u);
  EXPECT_LT(note[0]["y"].get<float>() + note[0]["h"].get<float>() / 2, 320);

  run(screenstest::kTapPlay);
  run("wait 100");
  run(screenstest::kTapNormal);
  run("wait 100");
  for (int n = 1; n <= 45; ++n) {
    const std::string scene = "Question" + std::to_string(n);
    SCOPED_TRACE(scene);
    goTo(scene);
    const auto d = dump();
    ASSERT_EQ(d["scene"], scene);
    for (const char* word : {"F1", "controls", "key", "Key"}) EXPECT_TRUE(textsContaining(d, word).empty()) << word;
  }
}

// While the card is open the run stands still, as when the window loses focus: the clock, the snow, everything.
// The tap that closes it is not a touch on the question (on Question1 every tap costs a life).
TEST_F(Controls, TheCardHoldsTheRunStill) {
  launchToModeSelection();
  run(screenstest::kTapNormal);
  run("wait 2100");
  ASSERT_EQ(dump()["time"], 2);
  run("key F1");
  const auto before = dump();
  run("wait 5000");
  const auto during = dump();
  EXPECT_EQ(during["time"], 2);
  EXPECT_EQ(during["objects"], before["objects"]);
  run("tap 240 200");
  run("wait 1000");
  const auto after = dump();
  EXPECT_FALSE(cardOnScreen(after));
  EXPECT_EQ(after["lives"], 10);
  EXPECT_EQ(after["time"], 3);
}

}  // namespace
