#pragma once
// What the drawing layer gives the layers above it: drawing a frame, the first frame made ahead, the renderer's
// resources, the window's backdrop, objects removed during a step, weak references resolved. Not for game code.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "display/display.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng::detail {

// Draws the stage then the overlay, letterboxed, into the renderer's current target
// (fills the window with the backdrop first, then draws the content). Loads textures lazily from the asset folder.
void renderFrame(SDL_Renderer* renderer);
// The pixels of the frame about to be drawn, made while there is no renderer yet. Made, it notes the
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

// The window's backdrop, as setBackdrop left it.
struct Backdrop {
  Color top{0, 0, 0, 255}, bottom{0, 0, 0, 255};
};
Backdrop& backdrop();
// Drops every cached texture (the renderer is going away).
void releaseRenderResources();
// Drops the textures of pictures that no object on the stage or the overlay shows any more: called when a scene
// that has been left is destroyed. The pictures of the scene on screen, of the HUD and of the snow stay loaded, and
// those under `alsoShown` (the scene manager's view while it is off the stage).
void releaseUnusedPictures(const DisplayObject* alsoShown = nullptr);

// The picture textures held now, by the asset path of the file drawn (for tests).
std::map<std::string, SDL_Texture*> heldPictures();
// Called by the loop before start-up; nullptr means no renderer (pure unit tests): texts are then measured
// from the font file only, and images are not loaded.
void setRenderer(SDL_Renderer* renderer);

// Objects removed during the step are destroyed here (called at the end of every step).
void flushRemoved();
// Resolve a weak reference slot.
DisplayObject* resolveSlot(uint32_t slot, uint32_t generation);

// What the layers above have done as an object leaves its tree (removeSelf), each setting its own as its file is
// linked in: input lets go of a focus inside the removed tree, the clock cancels the transitions of every object
// in it.
struct RemovalHooks {
  void (*removingTree)(const DisplayObject& root) = nullptr;
  void (*removingObject)(const DisplayObject& o) = nullptr;
};
RemovalHooks& removalHooks();

// Empties the stage and the overlay, and forgets the default fill colour and the backdrop.
void resetDisplayForTests();
}  // namespace eng::detail
