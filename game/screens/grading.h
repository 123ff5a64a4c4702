#pragma once
// How a finished run is graded by its time, and which rank it earns.

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace grading {

// The limits of the scale, in seconds of the run clock. The S limit is "the developer time".
constexpr int kLimitS = 165, kLimitA = 225, kLimitB = 285, kLimitC = 345, kLimitD = 999;

struct Grade {
  std::string certificate;           // image file
  std::array<std::string, 3> lines;  // the three message lines
};

// The certificate and lines for a run of t seconds; an Endurance run always gets the Endurance row.
Grade gradeFor(int seconds, bool endurance);

// The rank key ("RankS" ... "RankZ") that a run of t seconds earns, given which ranks are already earned:
// the best rank its time qualifies for, or the next lower one not yet earned; none when all those are earned.
std::optional<std::string> rankToEarn(int seconds, const std::function<bool(const std::string& key)>& earned);

// Whether a platform version text asks for the store review: its first four characters read as 10.3 or more.
bool versionAsksForReview(const std::string& version);

}  // namespace grading
