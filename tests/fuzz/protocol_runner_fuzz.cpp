// Feeds arbitrary script text, line by line, to a running game through the headless runner's own entry point,
// as `zorbic --headless` does with its script. Whatever the lines say, the game must neither crash nor trip a
// sanitizer, and it keeps running from one input to the next as a long script would.
//
// Three kinds of line are held back, for the fuzzer's sake and not the game's: a screenshot (it writes a file
// wherever the line says), exit (it ends the run for good), and lines that would wait more virtual time than an
// input's share (a typo can already ask for a whole day, which is the runner's own limit, tested elsewhere).

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/startup.h"
#include "eng.h"

namespace {

using eng::platform::CommandLine;

// Steps of 1/60 s an input may spend in all: a few seconds of play.
constexpr double kStepsPerInput = 240;

// The steps a line asks for, as far as its words tell; 0 for lines that take no time or are malformed.
double stepsAsked(const CommandLine& c) {
  double ms = 0;
  long n = 0;
  if (c.name == "wait" && c.args.size() == 1 && eng::platform::parseNumber(c.args[0], ms)) return ms / 1000 * 60;
  if (c.name == "frames" && c.args.size() == 1 && eng::platform::parseCount(c.args[0], n)) return n;
  if (c.name == "drag") return c.args.size() == 5 && eng::platform::parseCount(c.args[4], n) ? n + 1 : 11;
  if (c.name == "tap") return 1;
  return 0;
}

int gLine = 0;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The game's settings from the source tree (the build's own folder names another project's); the save and
  // anything else the game writes go to a folder of the fuzzer's own.
  setenv("ZORBIC_CONFIG", ZORBIC_FUZZ_CONFIG_DIR, 0);
  static char documents[] = "/tmp/zorbic-fuzz-documents-XXXXXX";
  if (!mkdtemp(documents)) return 1;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(documents, ec);
  });
  eng::platform::Options o;
  o.setHeadless();
  o.seed = 1;
  o.documentsDir = documents;
  o.width = 480;
  o.height = 320;
  eng::platform::startHeadless(o, zorbicStartup);
  eng::platform::setProtocolOutput([](const std::string&) {});
  eng::platform::setProtocolErrorOutput([](const std::string&) {});
  eng::platform::setDiagnosticOutput([](const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  double budget = kStepsPerInput;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const CommandLine c = eng::platform::parseCommandLine(line);
    if (c.name == "screenshot" || c.name == "exit") continue;
    const double steps = stepsAsked(c);
    if (steps > budget) continue;
    budget -= steps;
    eng::platform::runCommandLine(line, ++gLine);
  }
  return 0;
}
