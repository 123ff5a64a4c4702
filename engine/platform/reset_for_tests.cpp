// The whole engine reset for unit tests: every layer's own reset, the scenes first and the clock last.

#include "audio/audio_internal.h"
#include "display/display_internal.h"
#include "input/input_internal.h"
#include "physics/physics_internal.h"
#include "platform/platform_internal.h"
#include "scene/scene_internal.h"
#include "time/time_internal.h"
#include "ui/ui_internal.h"

namespace eng::detail {

void resetForTests() {
  resetScenesForTests();
  endClockRecordsForTests();
  resetPhysicsForTests();
  resetAudioForTests();
  resetUiForTests();
  resetPlatformForTests();
  resetInputForTests();
  resetDisplayForTests();
  resetClockForTests();
}

}  // namespace eng::detail
