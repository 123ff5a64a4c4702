#pragma once
// Seams between the engine's own modules. Not for game code.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "display/display.h"
#include "input/input.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {
class Scope;
}

namespace eng::detail {

// display/: draws the stage then the overlay, letterboxed, into the renderer's current target
// (fills the window with the backdrop first, then draws the content). Loads textures lazily from platform::assetPath.
void renderFrame(SDL_Renderer* renderer);
// display/: the pixels of the frame about to be drawn, made while there is no renderer yet. Made, it notes the
// pictures and texts the stage and the overlay show (opening their fonts); paint() decodes and rasterises them;
// keep(), on the thread that draws, hands them to the next frame, which takes them instead of making them again.
// Whatever that frame does not take is dropped after it. Making and painting touch the display layer's caches and
// fonts: on another thread, only while nothing else uses the engine (a window's start-up, while its renderer is
// being made).
class FramePreparation {
 public:
  FramePreparation();
  ~FramePreparation();
  FramePreparation(const FramePreparation&) = delete;
  FramePreparation& operator=(const FramePreparation&) = delete;
  void paint();
  void keep();

 private:
  struct Plan;
  std::unique_ptr<Plan> plan_;
};

// display/: the window's backdrop, as setBackdrop left it.
struct Backdrop {
  Color top{0, 0, 0, 255}, bottom{0, 0, 0, 255};
};
Backdrop& backdrop();
// Drops every cached texture (the renderer is going away).
void releaseRenderResources();
// Drops the textures of pictures that no object on the stage or the overlay shows any more: called when a scene
// that has been left is destroyed. The pictures of the scene on screen, of the HUD and of the snow stay loaded.
void releaseUnusedPictures();
// platform/: hands the pages of freed heap back to the system (where the C library can): after a scene's pictures
// went and when the engine shuts down. Counted, for tests.
void giveBackFreedMemory();
long freedMemoryGivenBack();
// The picture textures held now, by the asset path of the file drawn (for tests).
std::map<std::string, SDL_Texture*> heldPictures();
// Called by the loop before start-up; nullptr means no renderer (pure unit tests): texts are then measured
// from the font file only, and images are not loaded.
void setRenderer(SDL_Renderer* renderer);

// display/: objects removed during the step are destroyed here (called at the end of every step).
void flushRemoved();
// display/: resolve a weak reference slot.
DisplayObject* resolveSlot(uint32_t slot, uint32_t generation);

// time/: deliver an accelerometer event to the listeners alive now.
void dispatchAccelerometer(const AccelEvent& e);
// time/: the device gravity sent every step (set by input::setDeviceGravity).
AccelEvent& deviceReading();

// scene/: called from step(): finishes a pending change when its 50 ms have passed.
void sceneManagerStep();
// scene/: the scope of the scene on screen (the newest one), or the process scope before the first scene.
Scope* onScreenScope();

// time/: whoever dispatches a handler (a touch, an alert button) makes the scene on screen the current scope for
// it, so what the handler starts belongs to that scene; the previous current scope comes back afterwards.
//   { detail::CurrentScopeGuard g(detail::onScreenScope()); guarded("...", [&] { ... }); }
struct CurrentScopeGuard {
  explicit CurrentScopeGuard(Scope* s);
  ~CurrentScopeGuard();
  CurrentScopeGuard(const CurrentScopeGuard&) = delete;
  CurrentScopeGuard& operator=(const CurrentScopeGuard&) = delete;
  Scope* saved;
};
// time/: a fresh id in the one id space of timers, transitions and listeners, for Handles of other kinds (alerts),
// so that Handle::cancel() on them never hits a timer that happens to share the number.
uint32_t newHandleId();

// physics/: the world of a scope that has ended is destroyed with its bodies and joints.
void destroyPhysicsWorldOf(const Scope* s);

// Resets the whole engine state (stage, timers, scenes, alerts...) for unit tests. It calls the ones below.
void resetForTests();
// display/: empties the stage and the overlay, the focus, the touch block, the default fill colour and the
// backdrop.
void resetDisplayForTests();
// scene/, physics/, audio/: the scene on screen and any pending change (registrations stay), every world,
// the loaded sounds, the music and the played labels.
void resetScenesForTests();
void resetPhysicsForTests();
void resetAudioForTests();
// platform/: forgets the opened addresses, the protocol's clock carry, suspension, the help overlay and the
// app-event handlers (registered commands and dump fields stay: the game registers them once per process).
void resetPlatformForTests();
void resetDocumentsForTests();  // the unwritable files already told, the diagnostic output
// ui/: forgets the open alert boxes and the clip descriptions read.
void resetUiForTests();

}  // namespace eng::detail

namespace eng::ui {
// Forgets the clip descriptions the video views have read (the next load reads its clip.json anew).
void forgetClipDescriptions();
}  // namespace eng::ui
