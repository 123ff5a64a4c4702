// On screens wider (or taller) than the 700 x 380 backgrounds, every scene's background reaches the visible edges
// with its own scenery turned over at its edges, never a band of the backdrop beside it: 20:9, a phone's 915 x 412,
// a very wide window and a square one.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/run.h"
#include "core/startup.h"
#include "eng.h"
#include "question_fixture.h"
#include "screen_picture.h"
#include "support/tempfolder.h"

namespace {

using namespace qtest;
using testpicture::Picture;

struct ScreenShape {
  const char* name;
  int width, height;
};
const ScreenShape kScreens[] = {
    {"TwentyByNine", 2400, 1080}, {"Phone", 915, 412}, {"VeryWide", 2400, 800}, {"Square", 800, 800}};

std::vector<std::string> everyScene() {
  std::vector<std::string> scenes = {"soundsscreen", "menu", "pregame", "answers", "gameover", "gamecomplete"};
  for (int n = 1; n <= 45; ++n) scenes.push_back("Question" + std::to_string(n));
  return scenes;
}

// The boxes on screen of everything drawn under `root` but `except`.
void visibleBoxes(const eng::DisplayObject& o, const eng::DisplayObject* except, float parentAlpha,
                  std::vector<eng::Bounds>& out) {
  if (!o.isVisible || &o == except) return;
  const float alpha = parentAlpha * o.alpha;
  if (alpha <= 0) return;
  if (const auto* g = dynamic_cast<const eng::Group*>(&o)) {
    for (int i = 0; i < g->numChildren(); ++i) visibleBoxes(*g->child(i), except, alpha, out);
    return;
  }
  out.push_back(o.contentBounds());
}

class WideScreenBackgrounds : public testing::TestWithParam<ScreenShape> {
 protected:
  WideScreenBackgrounds() : game(options(), zorbicStartup) { game.run("wait 100"); }

  static HarnessOptions options() {
    HarnessOptions o;
    o.width = GetParam().width;
    o.height = GetParam().height;
    return o;
  }

  void enter(const std::string& scene) {
    setGameLives(10);
    game.run("goto " + scene + "\nwait 100");
    ASSERT_EQ(eng::currentSceneName(), scene);
  }

  Harness game;
  testsupport::TempFolder shots_{"zorbic-wide-screens"};
};

// Every scene's first and lowest picture is its background: as big as the standard one, centred, with its edges
// mirrored so that it fills the visible area whatever its shape. Question1's winter, laid over its summer, too.
TEST_P(WideScreenBackgrounds, EverySceneLaysABackgroundThatFillsTheVisibleArea) {
  for (const std::string& scene : everyScene()) {
    SCOPED_TRACE(scene);
    enter(scene);
    const eng::Group* view = eng::currentScene()->view;
    ASSERT_GT(view->numChildren(), 0);
    const auto* bg = dynamic_cast<const eng::Image*>(view->child(0));
    ASSERT_NE(bg, nullptr) << "the lowest object is a picture";
    EXPECT_FLOAT_EQ(bg->width(), BG_WIDTH);
    EXPECT_FLOAT_EQ(bg->height(), BG_HEIGHT);
    EXPECT_TRUE(bg->mirroredEdges) << bg->file();
  }
  enter("Question1");
  game.run("shake\nwait 100");
  const eng::Image* winter = nullptr;
  const eng::Group* view = eng::currentScene()->view;
  for (int i = 0; i < view->numChildren(); ++i)
    if (const auto* img = dynamic_cast<const eng::Image*>(view->child(i)); img && img->file() == BG_NAME) winter = img;
  ASSERT_NE(winter, nullptr);
  EXPECT_TRUE(winter->mirroredEdges);
}

// As the player sees it: the strips of the screen beyond the background's edges show the background's own pixels
// next to that edge, turned over: mode selection, the answer sheet, the summer of Question1 and a plain question.
// (The snow is hidden, and whatever else is drawn there, the HUD or a button, is left out.)
TEST_P(WideScreenBackgrounds, BeyondTheBackgroundTheScreenShowsItsEdgesTurnedOver) {
  for (const char* scene : {"pregame", "answers", "Question1", "Question4"}) {
    SCOPED_TRACE(scene);
    enter(scene);
    hideSnowfall();
    const Picture p = testpicture::shoot(shots_.path() / "shot.png");
    ASSERT_GT(p.width, 0) << "no screenshot";
    const eng::Screen& sc = eng::screen();
    // How far the background's left and top edges lie in from the window's, in its pixels (the right and bottom
    // ones as far in from the other sides).
    const float edgeX = (WIDTH / 2 - BG_WIDTH / 2 - sc.minVisibleX) * sc.scale;
    const float edgeY = (HEIGHT / 2 - BG_HEIGHT / 2 - sc.minVisibleY) * sc.scale;
    // Only where nothing but the background is drawn: the HUD and the buttons at the visible edges are left out.
    std::vector<eng::Bounds> others;
    const eng::DisplayObject* bg = eng::currentScene()->view->child(0);
    visibleBoxes(eng::stage(), bg, 1, others);
    const auto bare = [&](int px, int py) {
      const float x = sc.minVisibleX + (static_cast<float>(px) + 0.5f) / sc.scale;
      const float y = sc.minVisibleY + (static_cast<float>(py) + 0.5f) / sc.scale;
      for (const eng::Bounds& b : others)
        if (x >= b.xMin - 1 && x <= b.xMax + 1 && y >= b.yMin - 1 && y <= b.yMax + 1) return false;
      return true;
    };
    int compared = 0, alike = 0;
    const auto compare = [&](int x, int y, int mx, int my) {
      if (!bare(x, y) || !bare(mx, my)) return;
      const uint8_t *a = p.at(x, y), *b = p.at(mx, my);
      ++compared;
      alike += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) <= 24;
    };
    // The pixel whose centre lies as far inside the edge as this one's lies outside it.
    const auto mirrored = [](int at, float edge) { return static_cast<int>(std::floor(2 * edge - at - 0.5f)); };
    for (int x = 0; x < static_cast<int>(edgeX); x += std::max(1, static_cast<int>(edgeX) / 6)) {
      for (int y = 0; y < p.height; y += 3) {
        compare(x, y, mirrored(x, edgeX), y);
        compare(p.width - 1 - x, y, p.width - 1 - mirrored(x, edgeX), y);
      }
    }
    for (int y = 0; y < static_cast<int>(edgeY); y += std::max(1, static_cast<int>(edgeY) / 6)) {
      for (int x = 0; x < p.width; x += 3) {
        compare(x, y, x, mirrored(y, edgeY));
        compare(x, p.height - 1 - y, x, p.height - 1 - mirrored(y, edgeY));
      }
    }
    ASSERT_GT(compared, 0) << "this screen shows more than the background";
    EXPECT_GE(static_cast<double>(alike) / compared, 0.95) << alike << " of " << compared << " pixels alike";
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, WideScreenBackgrounds, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<ScreenShape>& info) { return info.param.name; });

}  // namespace
