#pragma once
// A player's report or a test log of what went wrong (there is no log file), for every layer of the engine and for
// the game.

#include <functional>
#include <string>

namespace eng::platform {

// One line on standard error, for a player's report or a test log (there is no log file): "zorbic: " and the
// line. Tests may take the lines instead (nullptr gives them back to standard error).
void printDiagnostic(const std::string& line);
void setDiagnosticOutput(std::function<void(const std::string& line)> out);

}  // namespace eng::platform

namespace eng::detail {
// Standard error again (a test ends).
void resetDiagnosticsForTests();
}  // namespace eng::detail
