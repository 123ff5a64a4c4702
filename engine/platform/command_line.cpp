// The words of a protocol line. Trimming and splitting share one idea of whitespace, so a line of nothing but a
// vertical tab is blank and never a command with no name.

#include "platform/command_line.h"

#include <cmath>
#include <cstdlib>

namespace eng::platform {

bool isLineSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

CommandLine parseCommandLine(const std::string& line) {
  std::vector<std::string> words;
  size_t restStart = line.size();  // where the text after the name begins
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isLineSpace(line[i])) ++i;
    if (i == line.size() || line[i] == '#') break;  // a comment runs to the end of the line
    const size_t start = i;
    while (i < line.size() && !isLineSpace(line[i])) ++i;
    words.push_back(line.substr(start, i - start));
    if (words.size() == 1) restStart = i;
  }
  // The rest ends where the words end: before a comment, without the whitespace in front of it.
  size_t restEnd = i;
  while (restEnd > restStart && isLineSpace(line[restEnd - 1])) --restEnd;
  size_t restBegin = restStart;
  while (restBegin < restEnd && isLineSpace(line[restBegin])) ++restBegin;

  CommandLine c;
  if (words.empty()) return c;
  c.name = std::move(words.front());
  c.args.assign(std::make_move_iterator(words.begin() + 1), std::make_move_iterator(words.end()));
  c.rest = line.substr(restBegin, restEnd - restBegin);
  return c;
}

bool parseCount(const std::string& s, long& out) {
  if (s.empty() || s.size() > 12) return false;
  out = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

bool parseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
}

std::string clippedEcho(const std::string& input, size_t longest) {
  // Counted in characters: UTF-8 continuation bytes (10xxxxxx) belong to the character before them.
  size_t chars = 0, cut = 0;
  for (; cut < input.size(); ++cut) {
    if ((static_cast<unsigned char>(input[cut]) & 0xC0) == 0x80) continue;
    if (chars == longest) break;
    ++chars;
  }
  if (cut == input.size()) return input;
  return input.substr(0, cut) + "\u2026";
}

}  // namespace eng::platform
