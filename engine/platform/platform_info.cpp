// What platform this is, as the game is told: the options' name and version, or SDL's name and the system's
// release.

#include <SDL.h>
#include <sys/utsname.h>

#include "platform/platform_internal.h"

namespace eng::platform {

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

}  // namespace eng::platform
