#pragma once
#include <array>
#include <string>
namespace answersList {
// answersText[n] is the answer shown for Question n (1 to 45); entry 0 is unused and empty.
extern const std::array<std::string, 46> answersText;
}
