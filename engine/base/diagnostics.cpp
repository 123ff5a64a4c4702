// Diagnostics: one line each on standard error, or wherever a test takes them.

#include "base/diagnostics.h"

#include <cstdio>

namespace eng::platform {
namespace {

std::function<void(const std::string&)>& diagnosticOutput() {
  static std::function<void(const std::string&)> out;
  return out;
}

}  // namespace

void printDiagnostic(const std::string& line) {
  if (diagnosticOutput()) {
    diagnosticOutput()(line);
    return;
  }
  const std::string out = "zorbic: " + line + "\n";
  std::fputs(out.c_str(), stderr);
}

void setDiagnosticOutput(std::function<void(const std::string& line)> out) { diagnosticOutput() = std::move(out); }

}  // namespace eng::platform

void eng::detail::resetDiagnosticsForTests() { platform::diagnosticOutput() = nullptr; }
