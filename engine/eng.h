#pragma once
// The whole engine API, for scene and game code.
#include "audio/audio.h"
#include "display/display.h"
#include "input/input.h"
#include "physics/physics.h"
#include "platform/platform.h"
#include "scene/scene.h"
#include "time/time.h"
#include "ui/screen_anchors.h"
#include "ui/ui.h"
