#include "screens/grading.h"

#include <cctype>
#include <cstdlib>

namespace grading {
namespace {

struct Row {
  int limit;  // the highest time of the row
  const char* certificate;
  const char* rank;
};
// First row whose limit the time meets; the last row takes every time above 999.
constexpr Row kScale[] = {
    {kLimitS, "CertificateS.png", "RankS"}, {kLimitA, "CertificateA.png", "RankA"},
    {kLimitB, "CertificateB.png", "RankB"}, {kLimitC, "CertificateC.png", "RankC"},
    {kLimitD, "CertificateD.png", "RankD"}, {1 << 30, "CertificateZ.png", "RankZ"},
};

std::array<std::string, 3> linesFor(int row) {
  using std::to_string;
  switch (row) {
    case 0: return {"You beat the developer time!", "That's EH-MAY-ZING!", ""};
    case 1: return {"You got an A!", "Now try to beat the developer", "time of " + to_string(kLimitS) + " seconds!"};
    case 2:
      return {"You are considered average.", "How about trying to get an A?",
              "Get a time better than " + to_string(kLimitA) + " seconds!"};
    case 3:
      return {"You're slightly below average.", "Try to get a Rank B with a",
              "time of " + to_string(kLimitB) + " or less!"};
    case 4:
      return {"You. Are. Dumb.", "Prove your smartness by getting",
              "Rank C : " + to_string(kLimitC) + " seconds or less!"};
    default: return {"You suck.", "You shouldn't even be allowed", "to play games!"};
  }
}

int rowFor(int seconds) {
  int row = 0;
  while (seconds > kScale[row].limit) ++row;
  return row;
}

}  // namespace

Grade gradeFor(int seconds, bool endurance) {
  if (endurance) {
    return {"CertificateEndurance.png", {" Think you can reach", " at least 100 questions?", " Go for it!"}};
  }
  const int row = rowFor(seconds);
  return {kScale[row].certificate, linesFor(row)};
}

std::optional<std::string> rankToEarn(int seconds, const std::function<bool(const std::string&)>& earned) {
  // S to D: the first rank not yet earned whose limit the time meets. Z only for 1000 seconds or more.
  for (int row = 0; row < 5; ++row) {
    if (!earned(kScale[row].rank) && seconds <= kScale[row].limit) return kScale[row].rank;
  }
  if (!earned("RankZ") && seconds > kLimitD) return "RankZ";
  return std::nullopt;
}

bool versionAsksForReview(const std::string& version) {
  const std::string head = version.substr(0, 4);
  // The four characters must read as a decimal number as a whole: "9.3." (from "9.3.1") or "abc" count as older.
  if (head.empty() || !(std::isdigit(static_cast<unsigned char>(head[0])) || head[0] == '.')) return false;
  char* end = nullptr;
  const double v = std::strtod(head.c_str(), &end);
  for (; *end; ++end) {
    if (!std::isspace(static_cast<unsigned char>(*end))) return false;
  }
  return v >= 10.3 - 1e-9;
}

}  // namespace grading
