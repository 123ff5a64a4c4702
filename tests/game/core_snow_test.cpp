// The snowfall: the spawn rhythm, the pool of 50, stop and start, the flakes' place on the stage and their fall.

#include <algorithm>

#include "core_game_fixture.h"

namespace {

using Snowfall = coretest::Game;

std::vector<eng::Image*> flakes() {
  std::vector<eng::Image*> found;
  for (int i = 0; i < eng::stage().numChildren(); ++i) {
    auto* o = eng::stage().child(i);
    if (o->kind() == eng::Kind::Image && static_cast<eng::Image*>(o)->file() == "ParticleSnow.png")
      found.push_back(static_cast<eng::Image*>(o));
  }
  return found;
}

int visibleFlakes() {
  const auto all = flakes();
  return static_cast<int>(std::count_if(all.begin(), all.end(), [](const eng::Image* f) { return f->alpha > 0; }));
}

TEST_F(Snowfall, TheFirstFlakeFallsOnTheNinthFrameThenEveryNinth) {
  launch();
  EXPECT_EQ(flakes().size(), 50u);
  EXPECT_EQ(visibleFlakes(), 0);  // made transparent, not in use
  run("frames 8");
  EXPECT_EQ(snow::flakesInUse(), 0);
  run("frames 1");
  EXPECT_EQ(snow::flakesInUse(), 1);
  run("frames 8");
  EXPECT_EQ(snow::flakesInUse(), 1);
  run("frames 1");
  EXPECT_EQ(snow::flakesInUse(), 2);
  EXPECT_EQ(visibleFlakes(), 2);
}

TEST_F(Snowfall, ThePoolOfFiftyBoundsTheFlakesAndLandedOnesAreReused) {
  launch();
  run("frames 450");  // 50 spawns; the first flake needs 8 s (480 frames) to land
  EXPECT_EQ(snow::flakesInUse(), 50);
  run("frames 27");  // three more spawns find no free flake
  EXPECT_EQ(snow::flakesInUse(), 50);
  EXPECT_EQ(flakes().size(), 50u);

  // Every 9th frame a flake is taken; each falls 8 to 15 s. Long after, the pool is still full and no flake
  // was ever made anew.
  run("wait 60000");
  EXPECT_EQ(flakes().size(), 50u);
  EXPECT_GE(snow::flakesInUse(), 45);
}

TEST_F(Snowfall, EachFlakeFallsOnItsOwnSlantFromAboveTheTopToBelowTheBottom) {
  options.width = 1920;  // bleed bands at the sides
  options.height = 1080;
  launch();
  run("frames 9");
  const auto all = flakes();
  eng::Image* flake = all.back();  // brought to the front of the stage
  ASSERT_EQ(eng::stage().child(eng::stage().numChildren() - 1), flake);
  EXPECT_NEAR(flake->y, minVisibleY - 30, 0.01);
  EXPECT_GE(flake->x, minVisibleX - 51);
  EXPECT_LE(flake->x, maxVisibleX + 51);
  EXPECT_EQ(flake->x, std::floor(flake->x));
  EXPECT_EQ(flake->xScale, flake->yScale);
  EXPECT_GE(flake->xScale, 0.5f);
  EXPECT_LE(flake->xScale, 1.5f);
  EXPECT_GE(flake->alpha, 0.8f);
  EXPECT_LE(flake->alpha, 1.0f);

  // It moves at an even pace, lands 8 to 15 s later at 50 below the visible area and returns to the pool there.
  const float y0 = flake->y;
  run("frames 60");
  const float perSecond = flake->y - y0;
  const float fallHeight = maxVisibleY + 50 - y0;
  EXPECT_GE(perSecond, fallHeight / 15 - 0.5f);
  EXPECT_LE(perSecond, fallHeight / 8 + 0.5f);
  snow::stopSnow();  // no more spawns could take it again
  run("wait 15000");
  EXPECT_EQ(snow::flakesInUse(), 0);
  EXPECT_NEAR(flake->y, maxVisibleY + 50, 0.01);
  EXPECT_GE(flake->x, minVisibleX - 51);
  EXPECT_LE(flake->x, maxVisibleX + 51);
}

TEST_F(Snowfall, AStopHidesEveryFlakeAtOnceAndFreezesTheCount) {
  launch();
  run("frames 31");  // three flakes; the counter stands at 5
  ASSERT_EQ(snow::flakesInUse(), 3);
  stopSnowfall();
  EXPECT_FALSE(snow::isSnowing());
  EXPECT_EQ(visibleFlakes(), 0);
  EXPECT_EQ(snow::flakesInUse(), 3);  // still falling, unseen
  run("frames 100");
  EXPECT_EQ(snow::flakesInUse(), 3);

  showSnowfall();
  EXPECT_EQ(visibleFlakes(), 0);  // the hidden flakes stay hidden
  run("frames 4");
  EXPECT_EQ(snow::flakesInUse(), 3);
  run("frames 1");  // the counter resumes from 5
  EXPECT_EQ(snow::flakesInUse(), 4);
  EXPECT_EQ(visibleFlakes(), 1);

  hideSnowfall();
  startSnowfall();
  EXPECT_EQ(visibleFlakes(), 0);
}

TEST_F(Snowfall, FlakesMadeAfterAnOverlayFallInFrontOfItAndNeverTakeTouches) {
  launch();
  goTo("probe_question1");
  run("frames 2");
  eng::Group* overlayGroup = continuescreen::create([](const std::string&) {});
  run("frames 9");
  const int overlayIndex = eng::stage().indexOf(overlayGroup);
  const auto all = flakes();
  int inFront = 0;
  for (const eng::Image* f : all)
    if (f->alpha > 0 && eng::stage().indexOf(f) > overlayIndex) ++inFront;
  EXPECT_GE(inFront, 1);
  overlayGroup->removeSelf();

  // Put a falling flake over the scene and tap it: the scene beneath hears the touch.
  eng::Image* flake = nullptr;
  for (eng::Image* f : all)
    if (f->alpha > 0) flake = f;
  ASSERT_NE(flake, nullptr);
  eng::cancelTransitions(flake);
  flake->x = 200;
  flake->y = 150;
  flake->xScale = flake->yScale = 1.5f;
  coretest::sceneTouches() = 0;
  run("tap 200 150");
  EXPECT_EQ(coretest::sceneTouches(), 1);
  for (const auto& o : objectsShowing(dump(), "ParticleSnow.png")) EXPECT_FALSE(o["touchable"]);
}

}  // namespace
