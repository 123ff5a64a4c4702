// Where the game's assets are: the --assets option, ZORBIC_ASSETS, the data of a program installed anywhere, or the
// build's own folder.

#include "base/assets.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef ZORBIC_DEFAULT_ASSET_DIR
#define ZORBIC_DEFAULT_ASSET_DIR "assets"
#endif
// The build's own folder (a program inside it uses the folders the build made), and where an installed program's
// data lies from the program's own folder.
#ifndef ZORBIC_BUILD_DIR
#define ZORBIC_BUILD_DIR ""
#endif
#ifndef ZORBIC_DATA_FROM_PROGRAM
#define ZORBIC_DATA_FROM_PROGRAM "../share/games/zorbic"
#endif

namespace eng::platform {

const std::string& (*assetFolderOption)() = nullptr;

namespace {

const std::string kNoOption;

std::string withoutTrailingSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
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

const std::string& programDataDir() {
  static const std::string* const dir = [] {
    namespace fs = std::filesystem;
    auto* found = new std::string;
#ifndef __EMSCRIPTEN__
    char* base = SDL_GetBasePath();
    if (base == nullptr) return found;
    std::error_code ec;
    const fs::path program = fs::weakly_canonical(base, ec);
    SDL_free(base);
    const fs::path build = fs::weakly_canonical(ZORBIC_BUILD_DIR, ec);
    // Inside the build tree when the build folder is a leading part of the program's folder.
    const auto [b, p] = std::mismatch(build.begin(), build.end(), program.begin(), program.end());
    const bool inBuild = !build.empty() && b == build.end();
    if (!program.empty() && !inBuild) *found = (program / ZORBIC_DATA_FROM_PROGRAM).lexically_normal().string();
    *found = withoutTrailingSlash(*found);
#endif
    return found;
  }();
  return *dir;
}

const std::string& assetDir() {
  // Worked out again only when what it comes from changes, so looking an asset up at rest allocates nothing.
  static auto* option = new std::string;
  static auto* env = new std::string;
  static auto* resolved = new std::string;
  static bool known = false;
  const std::string& fromOptions = assetFolderOption != nullptr ? assetFolderOption() : kNoOption;
  const char* fromEnv = std::getenv("ZORBIC_ASSETS");
  if (fromEnv == nullptr) fromEnv = "";
  if (!known || *option != fromOptions || *env != fromEnv) {
    *option = fromOptions;
    *env = fromEnv;
    std::string dir = fromOptions.empty() ? *env : fromOptions;
    if (dir.empty()) dir = programDataDir().empty() ? ZORBIC_DEFAULT_ASSET_DIR : programDataDir() + "/assets";
    *resolved = withoutTrailingSlash(dir);
    known = true;
  }
  return *resolved;
}

std::string assetPath(const std::string& file) { return assetDir() + "/" + file; }

}  // namespace eng::platform
