#pragma once
// The measurements made inside the game's own process; each returns its figures as JSON, or {"error": ...}.

#include <nlohmann/json.hpp>
#include <vector>

#include "replay.h"

namespace bench {

// Whole Normal runs, headless, no drawing: each scene's steps (median and max per run), its building, the
// hand-over after it and the allocations of its steps at rest; then the snowfall's allocations on its own.
nlohmann::json logicSection(const Script& script, int runs);
// `runs` whole runs in this process with a frame drawn every `drawEvery` steps and at the first step of each scene:
// the resident memory after each.
nlohmann::json memorySection(const Script& script, int runs, int drawEvery);
// One run; each scene once its hand-over is done, and again a second after when it lasts, drawn by the
// engine and by bare SDL2 in turn, `pairs` times each; a scene's figures are the medians of all its pairs.
nlohmann::json drawSection(const Script& script, int pairs);

double median(std::vector<double> v);

}  // namespace bench
