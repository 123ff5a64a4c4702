// A session written as a protocol script as it is played (see recorder.h).

#include "platform/recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/command_line.h"
#include "platform/platform_internal.h"
#include "time/time_internal.h"

namespace eng::platform::recording {
namespace {

struct Recording {
  Writer writer;
  long pendingSteps = 0;  // steps run since the last line
  bool inStep = false;
  AccelEvent written;  // the device's held reading as the replay has it
};
std::unique_ptr<Recording>& current() {
  static std::unique_ptr<Recording> r;
  return r;
}

void write(const std::string& lines) {
  Recording* r = current().get();
  if (!r) return;
  if (!r->writer(lines)) current().reset();  // told by the writer; the game goes on unrecorded
}

// A word of the header, quoted when the shell would split it or read anything in it.
std::string shellWord(const std::string& s) {
  bool plain = !s.empty();
  for (char c : s) {
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      std::strchr("-_.,:/+=@%", c) != nullptr;
    plain = plain && safe;
  }
  if (plain) return s;
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') {
      q += "'\\''";
    } else if (c == '\n' || c == '\r') {
      q += ' ';  // the header stays one line
    } else {
      q += c;
    }
  }
  return q + "'";
}

bool readingChanged(const Recording& r) {
  const AccelEvent& now = detail::deviceReading();
  return now.xGravity != r.written.xGravity || now.yGravity != r.written.yGravity || now.zGravity != r.written.zGravity;
}

// What must come before the next line: the steps run since the last one, and the device's reading when the game
// could have seen it change.
std::string pendingLines(Recording& r) {
  std::string out;
  if (r.pendingSteps > 0) out += "frames " + std::to_string(r.pendingSteps) + "\n";
  r.pendingSteps = 0;
  if (readingChanged(r)) {
    const AccelEvent& now = detail::deviceReading();
    out += "gravity " + exactNumber(now.xGravity) + " " + exactNumber(now.yGravity) + " " + exactNumber(now.zGravity) +
           "\n";
    r.written = now;
  }
  return out;
}

// The reading as the replay will have it once the line just written has run (a `key U` turns the device over).
void settle() {
  if (Recording* r = current().get()) r->written = detail::deviceReading();
}

// The lines that set down the game's state where the session is: what is pending, the state as a comment (`dump`'s
// line, taken now), and `dump`, which the replay answers with the same line.
std::string stateLines(Recording& r, const char* where, const std::function<std::string()>& state) {
  std::string lines = pendingLines(r);
  if (state) lines += std::string("# the game's state at ") + where + ": " + state() + "\n";
  return lines + "dump\n";
}

// Every plain file of the documents folder, copied into `folder` (made, or emptied of its plain files first), each
// flushed. False, told once, when the copy could not be made whole; false and nothing told when there was nothing.
bool copyDocuments(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(documentsDir(), ec))
    if (entry.symlink_status(ec).type() == fs::file_type::regular && entry.path().filename() != impl::kLockFile)
      names.push_back(entry.path().filename());
  if (names.empty()) return false;
  auto fail = [&](const std::string& why) {
    printDiagnostic("cannot copy the documents folder to '" + clippedEcho(folder) + "' (" + why +
                    "); the recording's replay will want the save it started from");
    return false;
  };
  if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return fail(std::strerror(errno));
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return fail(std::string("it ") + impl::entryKind(folder));
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.symlink_status(ec).type() == fs::file_type::regular) ::unlink(entry.path().c_str());
  for (const std::string& name : names) {
    const std::optional<std::string> content = readDocument(name);
    if (!content) continue;  // not readable as a document: the game will not read it either
    const std::string path = folder + "/" + name;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return fail(name + ": " + std::strerror(errno));
    bool ok = true;
    for (size_t done = 0; ok && done < content->size();) {
      const ssize_t n = ::write(fd, content->data() + done, content->size() - done);
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) done += static_cast<size_t>(n);
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok) return fail(name + ": " + std::strerror(errno));
  }
  return true;
}

std::string fileError(const std::string& path, const std::string& why) {
  return "cannot write the recording '" + clippedEcho(path) + "' (" + why + "); the game goes on without it";
}

}  // namespace

std::string headerLine(const Launch& l, const std::string& scriptName) {
  std::string h = "# zorbic recording; replay: zorbic --headless --script " + shellWord(scriptName) + " --seed " +
                  std::to_string(l.seed) + " --size " + std::to_string(l.pixelWidth) + "x" +
                  std::to_string(l.pixelHeight) + " --platform " + shellWord(l.platformName) + " --platform-version " +
                  shellWord(l.platformVersion);
  if (l.controlsCard) h += " --controls-card";
  return h;
}

std::string documentsLine(const Launch& l) {
  if (l.documentsCopy.empty()) return "# the documents folder held nothing at launch: replay with an empty one";
  return "# the documents folder at launch is copied in " + shellWord(l.documentsCopy) +
         ": replay with a copy of it as --documents";
}

std::string exactNumber(float v) {
  if (!std::isfinite(v)) return "0";  // no position or reading is ever one; the line stays one the protocol reads
  // Plain decimals, never an exponent: the fewest places that read back as the same float (a float has at most
  // 9 significant digits, so 45 places reach the smallest).
  char buf[96];
  for (int places = 0; places <= 45; ++places) {
    std::snprintf(buf, sizeof buf, "%.*f", places, static_cast<double>(v));
    if (static_cast<float>(std::strtod(buf, nullptr)) == v) break;
  }
  std::string s = buf;
  if (s == "-0") s = "0";
  return s;
}

std::string touchLine(Phase phase, float x, float y) {
  static constexpr const char* kNames[] = {"down", "move", "up", "cancel"};
  return std::string(kNames[static_cast<int>(phase)]) + " " + exactNumber(x) + " " + exactNumber(y);
}

void start(Writer writer, const Launch& launch, const std::string& scriptName) {
  stop();
  if (!writer) return;
  current() = std::make_unique<Recording>();
  current()->writer = std::move(writer);
  current()->written = detail::deviceReading();
  write(headerLine(launch, scriptName) + "\n" + documentsLine(launch) + "\n");
}

bool active() { return current() != nullptr; }

void startForThisRun(Writer writer, const std::string& scriptName, const std::string& documentsCopy) {
  Options& o = impl::state().options;
  if (!o.seed) o.seed = static_cast<uint32_t>(std::time(nullptr));
  if (!writer) return;
  const Screen& sc = screen();
  Launch launch{*o.seed, sc.pixelWidth, sc.pixelHeight, platformName(), platformVersion(), offersControlsCard(), {}};
  if (!documentsCopy.empty() && copyDocuments(documentsCopy)) launch.documentsCopy = documentsCopy;
  start(std::move(writer), launch, scriptName);
}

void input(const std::string& line, const std::function<void()>& apply) {
  if (Recording* r = current().get()) {
    // A line written while a step runs comes after that step in the replay.
    if (r->inStep) {
      ++r->pendingSteps;
      r->inStep = false;
    }
    write(pendingLines(*r) + line + "\n");
  }
  if (apply) apply();
  settle();
}

void step(const std::function<void()>& run) {
  Recording* r = current().get();
  if (!r) {
    run();
    return;
  }
  // A reading the game is about to see for the first time goes before the step that sends it.
  if (readingChanged(*r)) write(pendingLines(*r));
  r = current().get();  // a write that failed ends the recording
  if (!r) {
    run();
    return;
  }
  r->inStep = true;
  run();
  r = current().get();  // the step may have ended the recording (a write of its own that failed)
  if (!r) return;
  if (r->inStep) {
    ++r->pendingSteps;
    r->inStep = false;
  }
  if (r->pendingSteps >= kFlushSteps) flush();
}

void appEvent(AppEvent e, const std::function<std::string()>& state) {
  if (!active()) return;
  switch (e) {
    case AppEvent::Suspend: input("suspend"); break;
    case AppEvent::Resume: input("resume"); break;
    case AppEvent::Exit:
      write(stateLines(*current(), "the exit", state) + "exit\n");
      current().reset();
      break;
  }
}

void checkpoint(const std::function<std::string()>& state) {
  if (Recording* r = current().get()) write(stateLines(*r, "the download", state));
}

void flush() {
  if (Recording* r = current().get(); r && r->pendingSteps > 0) write(pendingLines(*r));
}

void stop() { current().reset(); }

Writer fileWriter(const std::string& path) {
  // Opened without following a link and without waiting on a pipe; only a plain file is emptied and written.
  struct stat st {};
  const bool other = ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
  const int fd = other ? -1 : ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  std::string why;
  if (other || (fd < 0 && errno == ELOOP)) {
    why = std::string("it ") + impl::entryKind(path);
  } else if (fd < 0) {
    why = std::strerror(errno);
  } else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    why = "it was replaced while being opened";
  } else if (::ftruncate(fd, 0) != 0) {
    why = std::string("emptying it: ") + std::strerror(errno);
  }
  if (!why.empty()) {
    if (fd >= 0) ::close(fd);
    printDiagnostic(fileError(path, why));
    return nullptr;
  }
  // Shared by the copies of the writer; closed with the last of them, when the recording ends.
  auto file = std::shared_ptr<int>(new int(fd), [](int* f) {
    ::fsync(*f);
    ::close(*f);
    delete f;
  });
  return [file, path](const std::string& lines) {
    size_t done = 0;
    while (done < lines.size()) {
      const ssize_t n = ::write(*file, lines.data() + done, lines.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        printDiagnostic(fileError(path, std::string("writing: ") + std::strerror(n < 0 ? errno : ENOSPC)));
        return false;
      }
      done += static_cast<size_t>(n);
    }
    return true;
  };
}

}  // namespace eng::platform::recording
