#pragma once
// Every layer's internal header, for the tests and the benchmarks that reach below the engine's API. The engine's
// own files include the one they need. Not for game code.

#include "audio/audio_internal.h"
#include "base/memory.h"
#include "base/owner_thread.h"
#include "display/display_internal.h"
#include "input/input_internal.h"
#include "physics/physics_internal.h"
#include "platform/platform_internal.h"
#include "scene/scene_internal.h"
#include "time/lifetime.h"
#include "time/time_internal.h"
#include "ui/ui_internal.h"
