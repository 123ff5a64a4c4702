// Readability: every text the player reads stands out from what lies behind it. Measured on the picture at
// 1440 x 960 as the player sees it, once with the text drawn and once with it hidden: the pixels that drawing the
// text changes are its ink, the same pixels without it are what lies behind.

#include <cmath>
#include <filesystem>
#include <sstream>

#include "platform/platform_internal.h"
#include "screen_picture.h"
#include "screens_fixture.h"

namespace {

using screenstest::Screens;
using testpicture::Picture;
using testpicture::shoot;

double luminance(const uint8_t* px) {
  auto linear = [](uint8_t v) {
    const double f = v / 255.0;
    return f <= 0.03928 ? f / 12.92 : std::pow((f + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(px[0]) + 0.7152 * linear(px[1]) + 0.0722 * linear(px[2]);
}

double contrast(const uint8_t* a, const uint8_t* b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Ink {
  int pixels = 0;      // pixels the text changes
  int contrasted = 0;  // of those, the ones at 3:1 or more from what lies behind them
  double share() const { return pixels ? static_cast<double>(contrasted) / pixels : 0; }
};

Ink inkOf(const Picture& with, const Picture& without, const eng::Bounds& b) {
  const eng::Screen& sc = eng::screen();
  constexpr int kEdge = 4;  // the dark edge reaches a little beyond the text's box
  const int x0 = std::max(0, static_cast<int>((b.xMin - sc.minVisibleX) * sc.scale) - kEdge);
  const int y0 = std::max(0, static_cast<int>((b.yMin - sc.minVisibleY) * sc.scale) - kEdge);
  const int x1 = std::min(with.width, static_cast<int>((b.xMax - sc.minVisibleX) * sc.scale) + kEdge);
  const int y1 = std::min(with.height, static_cast<int>((b.yMax - sc.minVisibleY) * sc.scale) + kEdge);
  Ink ink;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint8_t *a = with.at(x, y), *z = without.at(x, y);
      if (std::abs(a[0] - z[0]) + std::abs(a[1] - z[1]) + std::abs(a[2] - z[2]) < 24) continue;
      ++ink.pixels;
      if (contrast(a, z) >= 3) ++ink.contrasted;
    }
  }
  return ink;
}

void textsOf(eng::DisplayObject& o, float parentAlpha, std::vector<eng::Text*>& out) {
  if (!o.isVisible) return;
  const float alpha = parentAlpha * o.alpha;
  if (auto* t = dynamic_cast<eng::Text*>(&o); t && alpha >= 1 && !t->text().empty()) out.push_back(t);
  if (auto* g = dynamic_cast<eng::Group*>(&o)) {
    for (int i = 0; i < g->numChildren(); ++i) textsOf(*g->child(i), alpha, out);
  }
}

bool whollyVisible(const eng::Bounds& b) {
  const eng::Screen& sc = eng::screen();
  return b.xMin >= sc.minVisibleX && b.yMin >= sc.minVisibleY && b.xMax <= sc.maxVisibleX && b.yMax <= sc.maxVisibleY;
}

class Readability : public Screens {
 protected:
  // Every whole, opaque text on the stage (or the overlay): the share of its ink that stands at 3:1 from what lies
  // behind it.
  void expectEveryTextReadable(const std::string& where, double share = kReadableShare,
                               eng::Group& root = eng::stage()) {
    std::vector<eng::Text*> texts;
    textsOf(root, 1, texts);
    ASSERT_FALSE(texts.empty()) << where;
    const Picture with = shoot(shots_.path() / "with.png");
    ASSERT_GT(with.width, 0) << "no screenshot";
    for (eng::Text* t : texts) {
      const eng::Bounds b = t->contentBounds();
      if (!whollyVisible(b)) continue;
      t->isVisible = false;
      const Picture without = shoot(shots_.path() / "without.png");
      t->isVisible = true;
      const Ink ink = inkOf(with, without, b);
      EXPECT_GT(ink.pixels, 0) << where << ": \"" << t->text() << "\" draws nothing";
      EXPECT_GE(ink.share(), share) << where << ": \"" << t->text() << "\" in (" << t->fillColor().r << ", "
                                    << t->fillColor().g << ", " << t->fillColor().b << ")";
    }
  }

  // A text's letters are shaped by the ink that stands out from what lies behind them: a plain dark text is all
  // such ink, a light text with a dark edge has its edge (a fifth to a half of its ink, the less the bolder the
  // letters). A light text without an edge has none at all (green on the sky is about 2:1), and a faint blurred
  // edge has next to none.
  static constexpr double kReadableShare = 0.15;
  testsupport::TempFolder shots_{"zorbic-readability"};
};

TEST_F(Readability, EveryTextOfTheFrontScreensStandsOutFromTheSkyAndThePictures) {
  launch();
  run("wait 200");
  expectEveryTextReadable("soundsscreen");
  run(screenstest::kTapYes);
  run("wait 300");
  expectEveryTextReadable("menu");
  run(screenstest::kTapPlay);
  run("wait 300");
  expectEveryTextReadable("pregame");
  run(screenstest::kTapNormal);
  run("wait 300");
  ASSERT_EQ(eng::currentSceneName(), "Question1");
  expectEveryTextReadable("Question1 and the HUD");
}

TEST_F(Readability, TheCountersNamesAndResultLinesStandOutToo) {
  launchToModeSelection();
  run(screenstest::kTapNormal);
  run("wait 300");
  for (const char* scene : {"Question17", "Question20", "Question26", "Question27", "gameover", "gamecomplete"}) {
    goTo(scene);
    run("wait 500");
    expectEveryTextReadable(scene);
  }
}

// The window's "Paused" word over the busiest page, the answer sheet's red lines: on its own panel nearly all of
// its ink stands out, not just its edge.
TEST_F(Readability, ThePausedWordStandsOutOverTheAnswerSheet) {
  launchToMenu();
  run(screenstest::kTapAnswers);
  run("wait 300");
  ASSERT_EQ(eng::currentSceneName(), "answers");
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  eng::platform::impl::handleSdlEvent(lost);
  expectEveryTextReadable("the Paused veil", 0.8, eng::overlay());
}

}  // namespace
