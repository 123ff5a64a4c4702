// The desktop's answers where the desktop and the browser differ (the browser's are in web.cpp).

#ifndef __EMSCRIPTEN__

#include <SDL.h>

#include "platform/platform_internal.h"

namespace eng::platform {

bool hasMotionSensor() {
  if (isHeadless()) return false;
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) return true;
  }
  return false;
}

namespace impl {

void openOutside(const std::string& url) { SDL_OpenURL(url.c_str()); }

void documentChanged(const std::string&) {}  // the file itself is the lasting copy

}  // namespace impl
}  // namespace eng::platform

#endif
