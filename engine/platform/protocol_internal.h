#pragma once
// What the command protocol's files share: a command's words, the built-in commands, and where the output goes.
// Not for game code.

#include <map>
#include <string>
#include <vector>

namespace eng::platform::protocol {

struct Command {
  std::vector<std::string> args;  // the words after the command's name
  std::string rest;               // everything after the name, trimmed (labels and paths may hold spaces)
  // The word at `i`, or an empty one past the end: no command can read beyond the words it was given.
  const std::string& arg(size_t i) const {
    static const std::string kNone;
    return i < args.size() ? args[i] : kNone;
  }
};

// A built-in command (protocol_commands.cpp): false, with `error` set, for bad arguments.
using Builtin = bool (*)(const Command& c, std::string& error);
const std::map<std::string, Builtin>& builtins();

// Input echoed in an error line, in quotes and clipped: a million digits print as 80 and an ellipsis.
std::string quoted(const std::string& input);

// One line of the protocol's output (protocol.cpp): standard output, or where setProtocolOutput sends it.
void writeOut(const std::string& line);

}  // namespace eng::platform::protocol
