#pragma once
// How one protocol line reads: its words, its comment, the numbers in it, and how much of it an error line
// echoes. Plain text handling with no SDL, so the headless runner's parser can be tried on its own.

#include <cstddef>
#include <string>
#include <vector>

namespace eng::platform {

struct CommandLine {
  std::string name;               // the first word; empty for a blank or comment-only line
  std::vector<std::string> args;  // the words after the name
  std::string rest;               // everything after the name, without the whitespace around it
};

// Whitespace between words and around a line: space, tab, line feed, vertical tab, form feed, carriage return.
bool isLineSpace(char c);

// Splits a line into its command's name and words. A `#` at the start of a word begins a comment that runs to
// the end of the line. Every word is non-empty and holds no whitespace; the name is empty exactly when the line
// holds no word.
CommandLine parseCommandLine(const std::string& line);

// A whole decimal number of at most 12 digits (no sign), or a finite number as strtod reads it.
bool parseCount(const std::string& s, long& out);
bool parseNumber(const std::string& s, double& out);

// What an error line may echo of the input: at most `longest` characters, and an ellipsis where it was cut. A
// UTF-8 character is never split.
std::string clippedEcho(const std::string& input, size_t longest = 80);

}  // namespace eng::platform
