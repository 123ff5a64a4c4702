// Where things are: the documents folder (the save lives there) and the assets.

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/platform_internal.h"

namespace eng::platform {
namespace {

std::string withoutTrailingSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// SDL's preference folder for the game, or the working folder when SDL has none.
std::string preferenceFolder() {
  char* pref = SDL_GetPrefPath("Zorbic", "ZorbicChristmas");
  if (pref == nullptr) return std::string(1, '.');
  std::string dir(pref);
  SDL_free(pref);
  return dir;
}

// The folder named on the command line, or the preference folder; made if missing.
std::string resolveDocumentsDir() {
  const std::string& named = impl::state().options.documentsDir;
  std::string dir = withoutTrailingSlash(named.empty() ? preferenceFolder() : named);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

}  // namespace

std::string documentsDir() {
  // Resolved on every call: cheap, and it follows the options of the run under way.
  return resolveDocumentsDir();
}

// ---- Documents: the only files the game writes, all through here ----
//
// The rules every document follows, whatever writes it: only a plain name inside the documents folder; only a
// plain file is read or written, never through a link; nothing may block (a pipe or a device put in a
// document's place fails at once instead of holding the game up); a write that fails leaves the game going on
// without the file, and says so once on standard error.

namespace {

bool plainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// What lies at a path, without following a link: nothing, a plain file, or something else (its kind).
enum class Entry { Absent, File, Folder, Other, Unknown };
Entry entryAt(const std::string& path, struct stat* st = nullptr) {
  struct stat own {};
  if (!st) st = &own;
  if (::lstat(path.c_str(), st) != 0) return errno == ENOENT ? Entry::Absent : Entry::Unknown;
  if (S_ISREG(st->st_mode)) return Entry::File;
  if (S_ISDIR(st->st_mode)) return Entry::Folder;
  return Entry::Other;
}

const char* kindOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "cannot be looked at";
  if (S_ISLNK(st.st_mode)) return "is a link";
  if (S_ISDIR(st.st_mode)) return "is a folder";
  if (S_ISFIFO(st.st_mode)) return "is a pipe";
  if (S_ISSOCK(st.st_mode)) return "is a socket";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "is a device";
  return "is not a plain file";
}

// Names already reported as unwritable in this run: each is told once, not at every write.
std::set<std::string>& toldUnwritable() {
  static std::set<std::string> names;
  return names;
}

bool failedWrite(const std::string& name, const std::string& why) {
  if (toldUnwritable().insert(name).second) {
    printDiagnostic("cannot write '" + clippedEcho(name) + "' in " + documentsDir() + " (" + why +
                    "); the game goes on without it");
  }
  return false;
}

// Opens without following a link and without waiting on a pipe; the result is a plain file or nothing.
int openPlainFile(const std::string& path, int flags, mode_t mode = 0) {
  const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

bool writeAll(int fd, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string errorText() { return std::strerror(errno); }

// The temporary name of a replacement of `path` made by this process: no other process (a second copy the lock
// did not stop, or a tool of the player's) can pick the same one and race the write.
std::string temporaryName(const std::string& path) { return path + "." + std::to_string(::getpid()) + ".tmp"; }

// Whether a name is one temporaryName makes, of whatever process: "<name>.<digits>.tmp".
bool isTemporaryName(const std::string& name) {
  constexpr std::string_view suffix = ".tmp";
  if (name.size() <= suffix.size() || !name.ends_with(suffix)) return false;
  const std::string stem = name.substr(0, name.size() - suffix.size());
  const size_t dot = stem.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == stem.size()) return false;
  return stem.find_first_not_of("0123456789", dot + 1) == std::string::npos;
}

// After a rename, the folder's own entry for the file reaches the disk only when the folder is flushed: without
// that, a power cut right after the write can bring the old file back. A file system that cannot flush a folder
// (EINVAL) keeps its entries some other way.
std::string flushFolderOf(const std::string& path) {
#ifdef __EMSCRIPTEN__
  (void)path;  // the page's folder lives in memory; its lasting copy is the browser's store
  return {};
#else
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return "flushing its folder: " + errorText();
  std::string why;
  if (::fsync(fd) != 0 && errno != EINVAL) why = "flushing its folder: " + errorText();
  ::close(fd);
  return why;
#endif
}

// A new copy under a temporary name beside the old one, flushed, then renamed over it, then the folder flushed: a
// crash at any moment leaves either the old file or the new one whole. The rename replaces whatever entry is
// there (a link is replaced, never written through); a folder in the way makes the write fail. Touches nothing but
// the file system (the writer thread runs it), and says why it failed, or nothing. Unflushed, the rename follows
// the write without waiting for the disk (the content is one the game would make again).
std::string replaceFile(const std::string& path, const std::string& content, bool flush = true) {
  if (entryAt(path) == Entry::Folder) return "a folder is in its place";
  const std::string tmp = temporaryName(path);
  // Whatever an earlier write of this process left under the temporary name goes first; O_EXCL then makes sure
  // the file written is the one just made, and no pipe or link that appeared in the meantime.
  ::unlink(tmp.c_str());
  const int fd = openPlainFile(tmp, O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return "its temporary file " + tmp + " cannot be made: " + errorText();
  bool ok = writeAll(fd, content);
  std::string why = ok ? "" : "writing: " + errorText();
  if (ok && flush && ::fsync(fd) != 0) ok = false, why = "flushing: " + errorText();
  if (::close(fd) != 0 && ok) ok = false, why = "closing: " + errorText();
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false, why = "renaming: " + errorText();
  if (!ok) ::unlink(tmp.c_str());
  if (ok && flush) why = flushFolderOf(path);
  return why;
}

bool replaceDocument(const std::string& name, const std::string& path, const std::string& content, bool flush) {
  const std::string why = replaceFile(path, content, flush);
  return why.empty() || failedWrite(name, why);
}

// Adds to the end of a plain file, made if absent. Anything else in its place is left as it is.
bool appendDocument(const std::string& name, const std::string& path, const std::string& content) {
  struct stat before {};
  const Entry there = entryAt(path, &before);
  if (there != Entry::Absent && there != Entry::File) return failedWrite(name, "it " + std::string(kindOf(path)));
  const int fd = openPlainFile(path, O_WRONLY | O_APPEND | O_CREAT, 0644);
  if (fd < 0) return failedWrite(name, "it " + std::string(kindOf(path)) + ": " + errorText());
  struct stat now {};
  bool ok = ::fstat(fd, &now) == 0 &&
            (there == Entry::Absent || (now.st_dev == before.st_dev && now.st_ino == before.st_ino));
  std::string why = ok ? "" : "it was replaced while being opened";
  if (ok && !writeAll(fd, content)) ok = false, why = "writing: " + errorText();
  if (::close(fd) != 0 && ok) ok = false, why = "closing: " + errorText();
  return ok || failedWrite(name, why);
}

#ifndef __EMSCRIPTEN__
// ---- The writer: replacements made off the game's thread ----
//
// A write asked for with startDocumentWrite is made by the writer, a thread that the engine starts with the game
// (so that asking costs the step no thread) and stops when the game ends, after its last write. Writes are made one
// at a time in the order asked, so a later write of a file always wins. The game's thread reports each outcome (a
// failure on standard error, once per name, as any write) when it waits for the writer: before every document it
// reads or writes itself, before a frame is shown, after each protocol command and when the game ends. A browser
// page has no threads: there the write is made at once.
class DocumentWriter {
 public:
  void start() {
    if (thread_.joinable()) return;
    stopping_ = false;
    thread_ = std::thread([this] { work(); });
  }

  // Its last write made and reported, the thread ends.
  void stop() {
    if (!thread_.joinable()) return;
    finish();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  void post(std::string name, std::string path, std::string content) {
    start();  // for an engine that was not started (a unit test of its own parts)
    {
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back({std::move(name), std::move(path), std::move(content), {}});
    }
    wake_.notify_one();
  }

  // Whether a write of this name is asked for or under way.
  bool writing(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (busy_ && current_ == name) return true;
    for (const Job& j : jobs_)
      if (j.name == name) return true;
    return false;
  }

  // Waits until every write asked for is made, then reports them in the order they were asked.
  void finish() {
    std::vector<Job> done;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
      done.swap(done_);
    }
    for (const Job& j : done) {
      if (j.why.empty()) {
        impl::documentChanged(j.path);
      } else {
        failedWrite(j.name, j.why);
      }
    }
  }

 private:
  struct Job {
    std::string name, path, content, why;
  };

  void work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, with nothing left to write
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      current_ = job.name;
      busy_ = true;
      lock.unlock();
      job.why = replaceFile(job.path, job.content);
      job.content.clear();
      lock.lock();
      busy_ = false;
      done_.push_back(std::move(job));
      idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;  // a job asked for, or the end
  std::condition_variable idle_;  // a job done
  std::deque<Job> jobs_;          // asked for, not yet begun
  std::vector<Job> done_;         // made (or failed), not yet reported
  std::string current_;           // the name being written, while busy_
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;  // only the game's thread starts and joins it
};

DocumentWriter& writer() {
  static auto* w = new DocumentWriter;  // never destroyed: the game's end stops it, not a destructor
  return *w;
}
#endif

}  // namespace

const char* impl::entryKind(const std::string& path) { return kindOf(path); }

const char* const impl::kLockFile = "zorbic.lock";

void finishDocumentWrites() {
#ifndef __EMSCRIPTEN__
  writer().finish();
#endif
}

std::string impl::writeWholeFile(const std::string& path, const std::string& content) {
  switch (entryAt(path)) {
    case Entry::Absent:
    case Entry::File: return replaceFile(path, content, false);
    case Entry::Folder: return "a folder is in its place";
    default: break;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return "opening: " + errorText();
  std::string why = writeAll(fd, content) ? "" : "writing: " + errorText();
  if (::close(fd) != 0 && why.empty()) why = "closing: " + errorText();
  return why;
}

void impl::removeStaleTemporaryFiles(const std::string& folder) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (isTemporaryName(name) && entryAt(it->path().string()) == Entry::File) ::unlink(it->path().c_str());
  }
}

void impl::startDocumentWriter() {
#ifndef __EMSCRIPTEN__
  writer().start();
#endif
}

void impl::stopDocumentWriter() {
#ifndef __EMSCRIPTEN__
  writer().stop();
#endif
}

namespace {
// A document is read or written by the game's thread only once the writes of it asked for before are made; other
// documents do not wait for the writer.
void finishWritesOf(const std::string& name) {
#ifndef __EMSCRIPTEN__
  if (writer().writing(name)) writer().finish();
#else
  (void)name;
#endif
}
}  // namespace

void startDocumentWrite(const std::string& name, const std::string& content) {
#ifdef __EMSCRIPTEN__
  writeDocument(name, content);
#else
  if (!plainName(name)) {
    failedWrite(name, "it is not a plain file name");
    return;
  }
  writer().post(name, documentsDir() + "/" + name, content);
#endif
}

bool documentExists(const std::string& name) {
  finishWritesOf(name);  // what was asked to be written is there first
  return plainName(name) && entryAt(documentsDir() + "/" + name) != Entry::Absent;
}

std::optional<std::string> readDocument(const std::string& name, size_t largest) {
  if (!plainName(name)) return std::nullopt;
  finishWritesOf(name);
  const int fd = openPlainFile(documentsDir() + "/" + name, O_RDONLY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> content;
  if (::fstat(fd, &st) == 0 && static_cast<uintmax_t>(st.st_size) <= largest) {
    content.emplace();
    char buf[8192];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 || content->size() + static_cast<size_t>(n) > largest) {
        content.reset();  // unreadable, or grew past the limit while being read
        break;
      }
      if (n == 0) break;
      content->append(buf, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  return content;
}

bool writeDocument(const std::string& name, const std::string& content, WriteMode mode) {
  if (!plainName(name)) return failedWrite(name, "it is not a plain file name");
  finishWritesOf(name);  // the writes of it asked for before this one are made before it
  const std::string path = documentsDir() + "/" + name;
  const bool ok = mode == WriteMode::Append ? appendDocument(name, path, content)
                                            : replaceDocument(name, path, content, mode == WriteMode::Replace);
  if (ok) impl::documentChanged(path);
  return ok;
}

}  // namespace eng::platform

namespace eng::detail {
void resetDocumentsForTests() {
  platform::impl::stopDocumentWriter();
  platform::toldUnwritable().clear();
  resetDiagnosticsForTests();
}
}  // namespace eng::detail
