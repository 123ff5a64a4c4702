// The measurements made inside the game's own process, each printed as one JSON object: the logic of every step
// over whole Normal runs, the memory of ten runs with every scene drawn, and each scene's frame against bare SDL2.

#include "sections.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "eng.h"
#include "frame.h"
#include "game/allocation_counter.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "replay.h"

namespace bench {

using nlohmann::json;

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

namespace {

constexpr int kRestAfterSteps = 60;  // a scene is at rest from its first second on
constexpr int kDrawnAfterSteps = 1;  // some scenes are answered a few steps after their hand-over

// A scene with nothing of its own: the snowfall is all that moves.
class SnowfallAlone : public eng::Scene {};
ENG_REGISTER_SCENE_AS("bench_snowfall", SnowfallAlone);

// Which scene a step belongs to: one that changed the scene is that scene's building, the hand-over after it
// (until the old scene is gone) belongs to no scene, the rest are the scene's own steps.
//
// Each step is timed on two clocks: the wall clock for its median, and the CPU time of this thread for the figures
// that a single step makes (the max, a building), since on a shared machine one step in a few thousand is
// preempted and would otherwise stand for the game's slowest.
class StepWatch {
 public:
  struct Scene {
    std::vector<double> steps;       // µs of each step, wall clock
    double max = 0;                  // µs of the longest step, CPU time
    double build = 0, handOver = 0;  // CPU µs of the step that built the scene (with the touch that asked for it)
    double touches = 0;              // CPU µs of the longest handling of touches and other input between two steps
    long restSteps = 0, restAllocations = 0;
  };

  ReplayObserver observer() {
    return {
        .beforeStep =
            [this] {
              beginUnit();
              changing_ = eng::isChangingScene();
              alloctest::startCounting();
              stepCpu_ = cpuUs();
              stepWall_ = nowUs();
            },
        .afterStep =
            [this] {
              const double wall = nowUs() - stepWall_, cpu = cpuUs() - stepCpu_;
              endStep(wall, cpu, alloctest::stopCounting());
            },
        .beforeInput =
            [this] {
              beginUnit();
              inputCpu_ = cpuUs();
            },
        .afterInput = [this] { unitCpu_ += cpuUs() - inputCpu_; },
    };
  }
  std::map<std::string, Scene>& scenes() { return scenes_; }

 private:
  void beginUnit() {
    if (inUnit_) return;
    inUnit_ = true;
    unitCpu_ = 0;
    sceneAtStart_ = eng::currentSceneName();
  }
  void endStep(double wall, double cpu, long allocations) {
    unitCpu_ += cpu;
    inUnit_ = false;
    const std::string& now = eng::currentSceneName();
    Scene& s = scenes_[now];
    if (now != sceneAtStart_) {
      s.build = std::max(s.build, unitCpu_);
      stepsOnScene_ = 0;
    } else if (changing_) {
      s.handOver = std::max(s.handOver, unitCpu_);
    } else {
      s.steps.push_back(wall);
      s.max = std::max(s.max, cpu);
      s.touches = std::max(s.touches, unitCpu_ - cpu);
      if (++stepsOnScene_ > kRestAfterSteps) {
        ++s.restSteps;
        s.restAllocations += allocations;
      }
    }
  }

  std::map<std::string, Scene> scenes_;
  bool inUnit_ = false, changing_ = false;
  double unitCpu_ = 0, stepWall_ = 0, stepCpu_ = 0, inputCpu_ = 0;
  int stepsOnScene_ = 0;
  std::string sceneAtStart_;
};

// The renderer made as the game in a window makes it at start (a headless run makes its own only for a first
// screenshot, and the texture that one draws into would stay with the driver's framebuffer cache).
SDL_Renderer* renderer() {
  eng::platform::impl::createRenderer();
  return eng::platform::impl::state().renderer;
}

// Allocations of the snowfall over 3000 steps, once it has fallen for a second on a scene of its own.
long snowfallAllocations(const Script& script) {
  TempDir docs("zorbic-bench-docs");
  startRun(script, docs.path());
  for (int i = 0; i < 6; ++i) eng::step();
  eng::gotoScene("bench_snowfall");
  for (int i = 0; i < 60; ++i) eng::step();
  const long made = alloctest::allocationsOf([] {
    for (int i = 0; i < 3000; ++i) eng::step();
  });
  endRun();
  return made;
}

}  // namespace

json logicSection(const Script& script, int runs) {
  json out = {{"runs", runs}, {"gameSteps", script.totalSteps}, {"scenes", json::object()}};
  for (int run = 0; run < runs; ++run) {
    TempDir docs("zorbic-bench-docs");
    startRun(script, docs.path());
    StepWatch watch;
    replay(script, watch.observer());
    const std::string problem = checkRunFinished();
    endRun();
    if (!problem.empty()) return {{"error", problem}};
    for (auto& [name, s] : watch.scenes()) {
      json& scene = out["scenes"][name];
      scene["median"].push_back(median(s.steps));
      scene["max"].push_back(s.max);
      scene["build"].push_back(s.build);
      scene["handOver"].push_back(s.handOver);
      scene["touches"].push_back(s.touches);
      scene["restSteps"] = s.restSteps;
      scene["restAllocations"].push_back(s.restAllocations);
    }
  }
  out["snowfallAllocations"] = snowfallAllocations(script);
  out["snowfallSteps"] = 3000;
  return out;
}

json memorySection(const Script& script, int runs, int drawEvery) {
  json out = {{"runs", runs}, {"drawEvery", drawEvery}, {"rssKb", json::array()}};
  for (int run = 0; run < runs; ++run) {
    TempDir docs("zorbic-bench-docs");
    startRun(script, docs.path());
    SDL_Renderer* r = renderer();
    long steps = 0;
    std::string drawn;
    // Every few steps, and at the first step of each scene, so that a scene answered at once is drawn too.
    ReplayObserver drawing{.afterStep = [&] {
      if ((++steps % drawEvery == 0 || eng::currentSceneName() != drawn) && r != nullptr) {
        drawn = eng::currentSceneName();
        drawEngineFrame(r);
        SDL_RenderPresent(r);
      }
    }};
    replay(script, drawing);
    const std::string problem = checkRunFinished();
    out["rssKb"].push_back(residentKb());
    const TextureCount textures = texturesAlive();
    out["textures"].push_back(textures.count);
    out["textureKb"].push_back(textures.bytes / 1024);
    out["texturesMade"].push_back(textures.made);
    // What is on screen now, for the floor to hold and draw the same (recorded after the resident memory is read).
    if (r != nullptr) out["lastFrame"].push_back(describeFrame(recordEngineFrame(r)));
    endRun();
    forgetTextures();
    if (r == nullptr) return {{"error", "no renderer to draw with"}};
    if (!problem.empty()) return {{"error", problem}};
  }
  return out;
}

json drawSection(const Script& script, int pairs) {
  TempDir docs("zorbic-bench-docs");
  startRun(script, docs.path());
  SDL_Renderer* r = renderer();
  if (r == nullptr) {
    endRun();
    return {{"error", "no renderer to draw with"}};
  }
  json out = {{"pairs", pairs}, {"scenes", json::object()}};
  // Each scene's pairs, from every time it was measured.
  struct Pairs {
    std::vector<double> engine, bare, ratio;
    int quads = 0, shapes = 0;
  };
  std::map<std::string, Pairs> byScene;
  std::string scene = eng::currentSceneName();
  int onScene = 0;
  auto measure = [&] {
    FloorFrame floor(r, recordEngineFrame(r));
    Pairs& p = byScene[scene];
    p.quads = floor.quads();
    p.shapes = floor.shapes();
    auto engineFrame = [&] {
      const double t0 = nowUs();
      drawEngineFrame(r);
      finishFrame(r);
      return nowUs() - t0;
    };
    auto floorFrame = [&] {
      const double t0 = nowUs();
      floor.draw();
      finishFrame(r);
      return nowUs() - t0;
    };
    for (int i = 0; i < pairs; ++i) {
      // Each goes first in every other pair, so neither always finds the driver as the other left it.
      double e = 0, b = 0;
      if (i % 2 == 0) {
        e = engineFrame();
        b = floorFrame();
      } else {
        b = floorFrame();
        e = engineFrame();
      }
      p.engine.push_back(e);
      p.bare.push_back(b);
      p.ratio.push_back(e / std::max(1e-3, b));
    }
  };
  ReplayObserver watch{.afterStep = [&] {
    if (eng::currentSceneName() != scene) {
      scene = eng::currentSceneName();
      onScene = 0;
    }
    if (eng::isChangingScene()) return;
    // Once the hand-over is done the scene is up (the player may answer a few steps later); a second in, it is at
    // rest and measured again.
    ++onScene;
    if (onScene == kDrawnAfterSteps || onScene == kRestAfterSteps) measure();
  }};
  replay(script, watch);
  const std::string problem = checkRunFinished();
  endRun();
  if (!problem.empty()) return {{"error", problem}};
  for (const auto& [name, p] : byScene)
    out["scenes"][name] = {{"engineUs", median(p.engine)}, {"floorUs", median(p.bare)}, {"ratio", median(p.ratio)},
                           {"pairs", p.ratio.size()},      {"quads", p.quads},          {"shapes", p.shapes}};
  return out;
}

}  // namespace bench
