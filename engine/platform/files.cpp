// Where things are: the documents folder (the save lives there), the assets, and what platform this is.

#include <SDL.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/platform_internal.h"

#ifndef ZORBIC_DEFAULT_ASSET_DIR
#define ZORBIC_DEFAULT_ASSET_DIR "assets"
#endif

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

namespace impl {

bool readFile(const std::string& path, std::string& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  out.clear();
  char buf[8192];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

}  // namespace impl

std::string documentsDir() {
  // Resolved on every call: cheap, and it follows the options of the run under way.
  return resolveDocumentsDir();
}

std::string assetPath(const std::string& file) {
  std::string dir = impl::state().options.assetDir;
  if (dir.empty()) {
    if (const char* env = std::getenv("ZORBIC_ASSETS"); env && *env) dir = env;
  }
  if (dir.empty()) dir = ZORBIC_DEFAULT_ASSET_DIR;
  return withoutTrailingSlash(dir) + "/" + file;
}

std::string platformName() {
  const std::string& name = impl::state().options.platformName;
  return name.empty() ? std::string(SDL_GetPlatform()) : name;
}

std::string platformVersion() {
  const std::string& version = impl::state().options.platformVersion;
  if (!version.empty()) return version;
  struct utsname u {};
  if (uname(&u) == 0) return u.release;
  return "unknown";
}

std::optional<std::string> readDocument(const std::string& name) {
  std::string content;
  if (!impl::readFile(documentsDir() + "/" + name, content)) return std::nullopt;
  return content;
}

bool writeDocument(const std::string& name, const std::string& content) {
  const std::string path = documentsDir() + "/" + name;
  const std::string tmp = path + ".tmp";
  // Whatever an earlier write left under the temporary name goes first: a pipe there would hold the write up for
  // ever, and a link would send the content to wherever it points.
  ::unlink(tmp.c_str());
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
  ok = std::fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(tmp.c_str());
  return ok;
}

}  // namespace eng::platform
