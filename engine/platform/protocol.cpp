// The command protocol: one line per command, from a script, a pipe or a test, on the virtual clock. Each line is
// parsed (command_line.cpp), run as a built-in (protocol_commands.cpp) or as a command the game registered, and
// its errors told with the line's number; the dump is written by dump.cpp, screenshots by screenshot.cpp.

#include <cstdio>
#include <map>

#include "base/owner_thread.h"
#include "platform/command_line.h"
#include "platform/platform_internal.h"
#include "platform/protocol_internal.h"
#include "time/time.h"

namespace eng::platform {
namespace {

// A function-local static is built on first use, so registerCommand works even when called during
// another file's static initialisation. The reference lets registration and runCommandLine share
// one map.
std::map<std::string, CommandHandler>& commands() {
  static std::map<std::string, CommandHandler> c;
  return c;
}

// An empty function means standard output; writeOut tests for that on each line, so a test can
// swap the target between commands.
std::function<void(const std::string&)>& protocolOut() {
  static std::function<void(const std::string&)> out;
  return out;
}

std::function<void(const std::string&)>& protocolErr() {
  static std::function<void(const std::string&)> err;
  return err;
}

void writeErr(const std::string& line) {
  if (protocolErr()) {
    protocolErr()(line);
  } else {
    std::fputs(line.c_str(), stderr);
    std::fputc('\n', stderr);
  }
}

}  // namespace

void protocol::writeOut(const std::string& line) {
  if (protocolOut()) {
    protocolOut()(line);
  } else {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

using namespace protocol;

// A second registration under the same name replaces the first. A built-in command's name cannot
// be taken over, because built-ins are looked up first.
void registerCommand(const std::string& name, CommandHandler handler) { commands()[name] = std::move(handler); }

void runCommandLine(const std::string& rawLine, int lineNumber) {
  detail::checkOwnerThread("a protocol command");
  const CommandLine parsed = parseCommandLine(rawLine);
  if (parsed.name.empty()) return;  // blank, whitespace only, or a comment
  const std::string& name = parsed.name;
  auto report = [&](const std::string& message) { writeErr("line " + std::to_string(lineNumber) + ": " + message); };
  if (impl::state().quitting) {
    report(quoted(name) + " after the game has exited");
    return;
  }
  const Command c{parsed.args, parsed.rest};
  std::string error;
  bool ok = true;
  bool known = true;
  guarded("command", [&] {
    if (auto b = builtins().find(name); b != builtins().end()) {
      ok = b->second(c, error);
    } else if (auto g = commands().find(name); g != commands().end() && g->second) {
      ok = g->second(c.args, error);
    } else {
      known = false;
    }
  });
  // A command ends with what it asked to be written on disk: a script killed after it loses nothing it has seen.
  finishDocumentWrites();
  if (!known) {
    report("unknown command " + quoted(name));
  } else if (!ok) {
    report(clippedEcho(name) + ": " + (error.empty() ? "bad arguments" : error));
  }
}

void setProtocolOutput(std::function<void(const std::string& line)> out) { protocolOut() = std::move(out); }
void setProtocolErrorOutput(std::function<void(const std::string& line)> err) { protocolErr() = std::move(err); }

}  // namespace eng::platform
