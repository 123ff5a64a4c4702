// One game per documents folder. Each copy writes its whole save when it is suspended and when it ends, so a
// second copy on the same folder, started before the first finished a run, would put its older save back over the
// run. The first copy holds a lock on a file in the folder for as long as it runs; the kernel lets go of it when
// the process ends in any way, so a crash never leaves the folder locked. A second copy does not start.

#ifndef __EMSCRIPTEN__

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform_internal.h"

namespace eng::platform::impl {
namespace {

// Opens the lock file, made if missing, without following a link or waiting on a pipe; only a plain file will do.
// Read access is enough to lock it, so a lock file the player may read but not write still serves.
int openLockFile(const std::string& path, std::string& why) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = "it is not a plain file";
    return -1;
  }
  return fd;
}

void tellAlreadyOpen(const std::string& folder, bool window) {
  printDiagnostic("the game is already open on the documents folder " + folder +
                  "; this copy does not start, so that it cannot write over that one's save");
  if (window) {
    // Shown before SDL starts (SDL allows that); without a display the line above is all there is.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "The Zorbic Test: Christmas!", "The game is already open.",
                                 nullptr) != 0)
      printDiagnostic(std::string("no message box: ") + SDL_GetError());
  }
}

}  // namespace

DocumentsFolderLock::DocumentsFolderLock() {
  const std::string folder = documentsDir();
  const std::string path = folder + "/" + kLockFile;
  std::string why;
  fd_ = openLockFile(path, why);
  if (fd_ < 0) {
    // A folder the game cannot lock (read-only, or something else in the lock file's place) still plays: the save
    // is the player's, and a second copy is the rarer harm.
    printDiagnostic("cannot lock '" + std::string(kLockFile) + "' in " + folder + " (" + why +
                    "); another copy of the game on this folder would not be stopped");
    return;
  }
  int rc;
  while ((rc = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    ::close(fd_);
    fd_ = -1;
    if (errno == EWOULDBLOCK) {
      alreadyOpen_ = true;
      tellAlreadyOpen(folder, state().options.window);
    } else {
      printDiagnostic("cannot lock '" + std::string(kLockFile) + "' in " + folder + " (" + std::strerror(errno) +
                      "); another copy of the game on this folder would not be stopped");
    }
    return;
  }
  // The folder is this copy's now: what a copy that died while writing left under a temporary name goes.
  removeStaleTemporaryFiles(folder);
}

DocumentsFolderLock::~DocumentsFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the one descriptor lets go of the lock
}

}  // namespace eng::platform::impl

#endif
