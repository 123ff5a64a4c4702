// Nothing a player needs lies under the HUD's answer button, on a 3:2, a 4:3 and a tall phone screen: a touch
// there would open "Get Answer?" instead. Every scene as it stands after entry; the presents of Question 15 in
// twenty random layouts once they have tumbled down; and the word "egg" of Question 42 let go on the button.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/run.h"
#include "core/startup.h"
#include "eng.h"
#include "question_fixture.h"

namespace {

using namespace qtest;

struct ScreenShape {
  const char* name;
  int width, height;
};
const ScreenShape kScreens[] = {{"ThreeByTwo", 1440, 960}, {"FourByThree", 2048, 1536}, {"TallPhone", 2436, 1125}};

class ClearOfTheAnswerButton : public testing::TestWithParam<ScreenShape> {
 protected:
  ClearOfTheAnswerButton() : game(options(), zorbicStartup) { startRun(game); }

  static HarnessOptions options() {
    HarnessOptions o;
    o.seed = 7;
    o.width = GetParam().width;
    o.height = GetParam().height;
    return o;
  }

  void enter(const std::string& scene) {
    setGameLives(10);
    game.run("wait 100\ngoto " + scene + "\nwait 100");
    game.dump();
  }

  // Points all over the answer button's box, on screen, a little inside its edges.
  static std::vector<eng::Point> buttonPoints() {
    const eng::DisplayObject* button = hudAnswerButton();
    if (button == nullptr) return {};
    const eng::Bounds b = button->contentBounds();
    std::vector<eng::Point> points;
    constexpr int kSteps = 12;
    constexpr float kInset = 0.5f;
    for (int i = 0; i <= kSteps; ++i)
      for (int j = 0; j <= kSteps; ++j)
        points.push_back({b.xMin + kInset + (b.width() - 2 * kInset) * static_cast<float>(i) / kSteps,
                          b.yMin + kInset + (b.height() - 2 * kInset) * static_cast<float>(j) / kSteps});
    return points;
  }

  // Whether any of the points lies on the object itself (its own box, turned and flipped as it is drawn).
  static bool liesUnder(const eng::DisplayObject& o, const std::vector<eng::Point>& points) {
    const float w = o.width(), h = o.height();
    for (const eng::Point& p : points) {
      const eng::Point local = o.contentToLocal(p);
      if (local.x >= -o.anchorX * w && local.x <= (1 - o.anchorX) * w && local.y >= -o.anchorY * h &&
          local.y <= (1 - o.anchorY) * h)
        return true;
    }
    return false;
  }

  // What the scene shows or lets the player touch, but the backgrounds and the full-screen catchers, that lies
  // under the button.
  static void collectUnder(const eng::DisplayObject& o, const std::vector<eng::Point>& points,
                           std::vector<std::string>& found) {
    if (&o == HUD) return;
    if (const auto* g = dynamic_cast<const eng::Group*>(&o)) {
      if (!g->isVisible) return;
      for (int i = 0; i < g->numChildren(); ++i) collectUnder(*g->child(i), points, found);
      return;
    }
    const bool shown = o.isVisible && o.alpha > 0;
    if (!shown && !o.isHitTestable) return;
    if (o.contentBounds().width() >= WIDTH) return;
    if (!liesUnder(o, points)) return;
    std::string what = "a shape";
    if (const auto* img = dynamic_cast<const eng::Image*>(&o)) what = img->file();
    if (const auto* text = dynamic_cast<const eng::Text*>(&o)) what = "\"" + text->text() + "\"";
    found.push_back(what);
  }

  std::vector<std::string> underTheButton() {
    std::vector<std::string> found;
    collectUnder(*eng::currentScene()->view, buttonPoints(), found);
    return found;
  }

  Harness game;
};

TEST_P(ClearOfTheAnswerButton, EveryScenePutsEverythingItShowsBesideTheButton) {
  for (int n = 1; n <= 45; ++n) {
    const std::string scene = "Question" + std::to_string(n);
    enter(scene);
    game.run("wait 2000");  // what falls or tumbles at the start has come to rest
    ASSERT_EQ(game.dump()["hud"]["visible"], true) << scene;
    for (const std::string& what : underTheButton()) ADD_FAILURE() << scene << ": " << what << " lies under the button";
  }
}

TEST_P(ClearOfTheAnswerButton, ThePresentsOfQuestion15NeverComeToRestUnderIt) {
  for (unsigned layout = 1; layout <= 20; ++layout) {
    seedRandom(layout);
    enter("Question15");
    game.run("wait 4000");
    for (const std::string& what : underTheButton())
      ADD_FAILURE() << "layout " << layout << ": " << what << " lies under the button";
  }
}

TEST_P(ClearOfTheAnswerButton, TheWordEggLetGoOnTheButtonCanStillBeTakenToTheCarton) {
  enter("Question42");
  const eng::DisplayObject* button = hudAnswerButton();
  ASSERT_NE(button, nullptr);
  const eng::Bounds b = button->contentBounds();
  // The word, 37 x 32, taken from the title's "eggnog" and let go on the middle of the 52 x 52 button.
  game.run("drag 280 35 " + at(b.centerX(), b.centerY()));
  json d = game.dump();
  const json word = objectShowing(d, "egg");
  ASSERT_FALSE(word.is_null());
  EXPECT_FALSE(overlap(boxOf(word), {b.xMin, b.yMin, b.xMax, b.yMax})) << "it moved clear of the button";
  EXPECT_GE(boxOf(word).xMin, minVisibleX);
  EXPECT_LE(boxOf(word).xMax, maxVisibleX);
  EXPECT_LE(boxOf(word).yMax, maxVisibleY);
  EXPECT_EQ(word["touchable"], true);
  EXPECT_TRUE(d["alerts"].empty());

  // Taken again by its corner nearest the button, it goes into the carton.
  const Box w = boxOf(word);
  const float gripX = w.xMax - 2 < b.xMin ? w.xMax - 2 : w.xMin + 2;
  const float gripY = w.yMax - 2 < b.yMin ? w.yMax - 2 : w.yMin + 2;
  game.run("drag " + at(gripX, gripY) + " 240 180");
  d = game.dump();
  EXPECT_TRUE(d["alerts"].empty()) << "no touch went to the answer button";
  EXPECT_EQ(alphaOf(d, "EggNog_two.png"), 1) << "the carton opened";
  EXPECT_EQ(d["lives"], 10);
}

INSTANTIATE_TEST_SUITE_P(Screens, ClearOfTheAnswerButton, testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
