/*
 * Runs a shell command with its two output streams sent to files, then reads those files back
 * whole; smaller helpers quote paths and split text.
 */
#include "support/shell.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace testsupport {

std::string readWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  // A final newline adds no empty line, but blank lines inside stay: "a\n\nb\n" gives "a", "" and
  // "b".
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Appended rather than added to a literal: g++ 12 warns wrongly (-Wrestrict) about "'" + a moved string.
std::string inQuotes(const std::filesystem::path& p) {
  std::string quoted = "'";
  quoted += p.string();
  quoted += '\'';
  return quoted;
}

ShellRun runShell(const std::string& command, const std::filesystem::path& log) {
  const std::string out = log.string() + ".out", err = log.string() + ".err";
  const int status = std::system((command + " > " + inQuotes(out) + " 2> " + inQuotes(err)).c_str());
  ShellRun r;
  // A shell ended by signal 9 gives 128 + 9 = 137.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  r.out = readWhole(out);
  r.err = readWhole(err);
  return r;
}

}  // namespace testsupport
