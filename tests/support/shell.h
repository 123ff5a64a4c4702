#pragma once
// What the end-to-end tests that run programs of their own (the game, the installer, the validators) share: a
// file's whole content, and a shell command run with its output and errors kept.

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

// The whole file, byte for byte; empty when it cannot be read.
std::string readWhole(const std::filesystem::path& file);
// The text's lines, without their line ends.
std::vector<std::string> lines(const std::string& text);

// The command's exit status (128 and more for a signal), what it printed and what it printed on standard error,
// which are kept in `log` + ".out" and ".err" as well.
struct ShellRun {
  int status = -1;
  std::string out, err;
};
ShellRun runShell(const std::string& command, const std::filesystem::path& log);

// A path inside single quotes, for a shell command line.
std::string inQuotes(const std::filesystem::path& p);

}  // namespace testsupport
