// A scene left alone allocates next to nothing per step: the HUD clock re-lays its text in place, the snowfall and
// the scene's own timers and tweens take ready records. What a scene still allocates at rest comes from what it
// makes on its own as time passes (a new text for each life it takes, a countdown title longer than a short string).

#include <string>

#include "allocation_counter.h"
#include "question_fixture.h"

namespace {

using qtest::seeded;
using qtest::startRun;

constexpr int kSteps = 600;  // ten seconds, after the scene's first second

struct AtRest {
  const char* scene;
  long most;  // allocations allowed over the ten seconds
};

// Every scene of the game. The few that allocate: the icicles of Question 12 and the snowballs of Question 40 that
// get through each take a life, whose number flies off as a new text, and every snowball of Question 40 is a new
// picture (some 0.07 per step, the most of any scene). The title of Question 24 counts down in place.
const AtRest kScenes[] = {
    {"soundsscreen", 0}, {"menu", 0},       {"answers", 0},    {"gameover", 0},   {"gamecomplete", 0},
    {"Question1", 0},    {"Question2", 0},  {"Question3", 0},  {"Question4", 0},  {"Question5", 0},
    {"Question6", 0},    {"Question7", 0},  {"Question8", 0},  {"Question9", 0},  {"Question10", 0},
    {"Question11", 0},   {"Question12", 9}, {"Question13", 0}, {"Question14", 0}, {"Question15", 0},
    {"Question16", 0},   {"Question17", 0}, {"Question18", 0}, {"Question19", 0}, {"Question20", 0},
    {"Question21", 0},   {"Question22", 0}, {"Question23", 0}, {"Question24", 0}, {"Question25", 0},
    {"Question26", 0},   {"Question27", 0}, {"Question28", 0}, {"Question29", 0}, {"Question30", 0},
    {"Question31", 0},   {"Question32", 0}, {"Question33", 0}, {"Question34", 0}, {"Question35", 0},
    {"Question36", 0},   {"Question37", 0}, {"Question38", 0}, {"Question39", 0}, {"Question40", 24},
    {"Question41", 0},   {"Question42", 0}, {"Question43", 0}, {"Question44", 0}, {"Question45", 0},
};

class RestAllocations : public testing::TestWithParam<AtRest> {};

TEST_P(RestAllocations, TenSecondsAtRestAllocateNoMoreThanTheSceneMakes) {
  const AtRest& c = GetParam();
  Harness game(seeded(3), zorbicStartup);
  startRun(game);
  // A first visit as long as the count opens what the scene needs once in a process (fonts at new sizes); the
  // count is taken on a second visit, from its second second on.
  game.run(std::string("goto ") + c.scene + "\nframes " + std::to_string(kSteps) + "\nwait 100");
  setGameLives(10);
  game.run(std::string("goto ") + c.scene + "\nwait 1000");
  ASSERT_EQ(eng::currentSceneName(), c.scene);

  long total = 0, worst = 0;
  int counted = 0, worstStep = 0;
  for (; counted < kSteps; ++counted) {
    const long n = alloctest::allocationsOf([] { eng::step(); });
    if (eng::isChangingScene()) break;  // the scene solved or ended itself: a change of scene is not rest
    total += n;
    if (n > worst) worst = n, worstStep = counted;
  }
  ASSERT_GE(counted, 120) << c.scene << " did not stay two seconds";
  EXPECT_LE(total, c.most) << c.scene << ": " << total << " in " << counted << " steps, the most in one step " << worst
                           << ", at step " << worstStep;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, RestAllocations, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<AtRest>& i) { return std::string(i.param.scene); });

}  // namespace
