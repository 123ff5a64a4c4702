// Feeds arbitrary script text to the headless runner's line parser, line by line as the runner reads it. Besides
// never crashing, every line must split the same way again: words are never empty and hold no whitespace, the
// rest runs from the first word after the name to the last, a line read back from its name and rest gives the
// same words, and what an error line echoes of a word stays within its limit.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/command_line.h"

namespace {

using eng::platform::CommandLine;

void require(bool ok) {
  if (!ok) std::abort();
}

bool cleanWord(const std::string& w) {
  if (w.empty() || w[0] == '#') return false;
  for (char c : w)
    if (eng::platform::isLineSpace(c)) return false;
  return true;
}

size_t characters(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

void checkLine(const std::string& line) {
  const CommandLine c = eng::platform::parseCommandLine(line);
  if (c.name.empty()) {
    require(c.args.empty() && c.rest.empty());
    return;
  }
  require(cleanWord(c.name));
  for (const std::string& w : c.args) require(cleanWord(w));
  if (c.args.empty()) {
    require(c.rest.empty());
  } else {
    require(c.rest.compare(0, c.args.front().size(), c.args.front()) == 0);
    require(c.rest.size() >= c.args.back().size() &&
            c.rest.compare(c.rest.size() - c.args.back().size(), std::string::npos, c.args.back()) == 0);
  }
  const CommandLine again = eng::platform::parseCommandLine(c.name + " " + c.rest);
  require(again.name == c.name && again.args == c.args && again.rest == c.rest);

  for (const std::string& w : c.args) {
    const std::string echo = eng::platform::clippedEcho(w);
    require(echo == w || (characters(echo) == 81 && echo.size() <= w.size() + 3 &&
                          w.compare(0, echo.size() - 3, echo, 0, echo.size() - 3) == 0));
    long count = 0;
    if (eng::platform::parseCount(w, count)) require(count >= 0 && count < 1000000000000L);
    double number = 0;
    eng::platform::parseNumber(w, number);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Lines end at a line feed, as the runner reads them; whatever other whitespace there is stays in the line.
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    checkLine(text.substr(start, end - start));
    start = end + 1;
  }
  return 0;
}
