// A window resized after launch shows the same visible area, scaled to fit and centred, with the backdrop in the
// window's extra space: the HUD and the answer button, placed against the visible edges at launch, stay against
// the edges of the picture, a touch on the drawn button reaches it, and a touch in the backdrop is no touch.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/startup.h"
#include "eng.h"
#include "platform/platform_internal.h"
#include "support/harness.h"
#include "support/tempfolder.h"

namespace {

using nlohmann::json;

// A screenshot's pixels, to look at as a player would.
class Picture {
 public:
  explicit Picture(const std::string& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (loaded) surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
  }
  ~Picture() { SDL_FreeSurface(surface_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  uint32_t at(int x, int y) const {
    return static_cast<const uint32_t*>(surface_->pixels)[y * surface_->pitch / 4 + x] & 0xFFFFFFu;
  }
  // The mean colour of a box of pixels, from its top-left corner.
  uint32_t mean(int x0, int y0, int w, int h) const {
    double sum[3] = {0, 0, 0};
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        for (int c = 0; c < 3; ++c) sum[c] += (at(x, y) >> (8 * c)) & 0xFF;
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) out |= static_cast<uint32_t>(std::lround(sum[c] / (w * h))) << (8 * c);
    return out;
  }
  // Every pixel of the row between x0 and x1 has one colour: the backdrop, with nothing drawn on it.
  bool plainRow(int y, int x0, int x1) const {
    for (int x = x0; x < x1; ++x)
      if (at(x, y) != at(x0, y)) return false;
    return true;
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

double channelGap(uint32_t a, uint32_t b) {
  double gap = 0;
  for (int shift : {0, 8, 16})
    gap = std::max(gap, std::abs(static_cast<double>((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)));
  return gap;
}

json answerButton(const json& d) {
  for (const auto& o : d["objects"])
    if (o["image"] == "AnswerButton.png") return o;
  return nullptr;
}

struct Resize {
  int launchW, launchH;  // the window at launch
  int w, h;              // the window after the resize
};

class ResizedWindow : public testing::TestWithParam<Resize> {};

TEST_P(ResizedWindow, KeepsTheVisibleAreaWithItsEdgeButtonsAndShowsTheBackdropAround) {
  const Resize r = GetParam();
  HarnessOptions o;
  o.width = r.launchW;
  o.height = r.launchH;
  Harness game(o, zorbicStartup);
  // Sound prompt "Yes", "Play!", Normal: Question 1 with the HUD and the answer button up.
  game.run("wait 500\ntap 240 160\nwait 500\ntap 340 160\nwait 500\ntap 75 185\nwait 300");
  ASSERT_EQ(game.dump()["scene"], "Question1");
  const eng::Screen launch = eng::screen();
  const testsupport::TempFolder shots("zorbic-resize");
  const std::string before = (shots / "before.png").string(), after = (shots / "after.png").string();
  game.run("screenshot " + before);
  const json button = answerButton(game.dump());
  ASSERT_TRUE(button.is_object());

  eng::platform::resizeWindow(r.w, r.h);
  game.run("wait 100\nscreenshot " + after);
  const eng::Screen& now = eng::screen();
  EXPECT_EQ(now.minVisibleX, launch.minVisibleX);
  EXPECT_EQ(now.maxVisibleX, launch.maxVisibleX);
  EXPECT_EQ(now.minVisibleY, launch.minVisibleY);
  EXPECT_EQ(now.maxVisibleY, launch.maxVisibleY);
  EXPECT_EQ(answerButton(game.dump()), button) << "the button keeps its place in the visible area";

  // The visible area scaled to fit the new window and centred in it.
  const double visibleW = launch.maxVisibleX - launch.minVisibleX, visibleH = launch.maxVisibleY - launch.minVisibleY;
  const double k = std::min(r.w / visibleW, r.h / visibleH);
  const double left = (r.w - visibleW * k) / 2, top = (r.h - visibleH * k) / 2;
  const Picture was(before), is(after);
  ASSERT_TRUE(was.ok() && is.ok());
  ASSERT_EQ(is.width(), r.w);

  // Around the picture only the backdrop: nothing of the scene that lies off screen, no snowflake.
  for (int y = 0; y < r.h; y += 37) {
    if (left >= 2) {
      EXPECT_TRUE(is.plainRow(y, 0, static_cast<int>(left) - 1)) << "left band, row " << y;
      EXPECT_TRUE(is.plainRow(y, static_cast<int>(std::ceil(left + visibleW * k)) + 1, r.w)) << "right band, row " << y;
    }
    const bool inBand = y < top - 1 || y > top + visibleH * k + 1;
    if (inBand) {
      EXPECT_TRUE(is.plainRow(y, 0, r.w)) << "band row " << y;
    }
  }

  // The answer button is drawn where the same spot of the visible area now lies, against the picture's edges.
  const double bx = button["x"].get<double>(), by = button["y"].get<double>();
  const double px = left + (bx - launch.minVisibleX) * k, py = top + (by - launch.minVisibleY) * k;
  // Its middle, 30 units square, looks as it did before the resize.
  const auto middle = [&](const Picture& p, double cx, double cy, double scale) {
    const int side = static_cast<int>(30 * scale);
    return p.mean(static_cast<int>(cx) - side / 2, static_cast<int>(cy) - side / 2, side, side);
  };
  const double wasX = (bx - launch.minVisibleX) * launch.scale, wasY = (by - launch.minVisibleY) * launch.scale;
  EXPECT_LT(channelGap(middle(is, px, py, k), middle(was, wasX, wasY, launch.scale)), 12)
      << "the answer button is not drawn against the picture's corner";

  // A touch on the drawn button reaches it; one that begins in the backdrop is no touch at all.
  const auto onButton =
      eng::platform::impl::touchPoint(eng::Phase::Began, static_cast<float>(px), static_cast<float>(py));
  ASSERT_TRUE(onButton.has_value());
  game.run("tap " + std::to_string(onButton->x) + " " + std::to_string(onButton->y) + "\nwait 100");
  const json d = game.dump();
  ASSERT_EQ(d["alerts"].size(), 1u) << "the answer button took the touch";
  EXPECT_EQ(d["alerts"][0]["title"], "Get Answer?");
  if (left >= 2) {
    EXPECT_FALSE(eng::platform::impl::touchPoint(eng::Phase::Began, 1, static_cast<float>(py)));
  }
  if (top >= 2) {
    EXPECT_FALSE(eng::platform::impl::touchPoint(eng::Phase::Began, static_cast<float>(px), 1));
  }
  EXPECT_TRUE(game.errors().empty()) << game.errors().front();
}

INSTANTIATE_TEST_SUITE_P(Shapes, ResizedWindow,
                         testing::Values(Resize{1440, 960, 2436, 1125},   // 3:2 made a wide phone shape
                                         Resize{1440, 960, 1200, 1200},   // 3:2 made square
                                         Resize{2048, 1536, 960, 640},    // 4:3 made 3:2
                                         Resize{2436, 1125, 1024, 768}),  // a wide phone shape made 4:3
                         [](const auto& info) {
                           const Resize& r = info.param;
                           return std::to_string(r.launchW) + "x" + std::to_string(r.launchH) + "To" +
                                  std::to_string(r.w) + "x" + std::to_string(r.h);
                         });

// A drag that runs out of the picture is held to its edge, as a finger is held to the screen of a phone.
TEST(ResizedWindow, ATouchThatLeavesThePictureIsHeldToItsEdge) {
  HarnessOptions o;
  Harness game(o, zorbicStartup);
  eng::platform::resizeWindow(2880, 960);  // twice as wide: the picture in the middle half
  const eng::Screen& s = eng::screen();
  ASSERT_NEAR(s.left, 720, 1);
  const auto far = eng::platform::impl::touchPoint(eng::Phase::Moved, 2800, 480);
  ASSERT_TRUE(far.has_value());
  EXPECT_FLOAT_EQ(far->x, s.maxVisibleX);
  EXPECT_NEAR(far->y, 160, 0.01);
  const auto mid = eng::platform::impl::touchPoint(eng::Phase::Began, 1440, 480);
  ASSERT_TRUE(mid.has_value());
  EXPECT_NEAR(mid->x, 240, 0.01);
}

}  // namespace
