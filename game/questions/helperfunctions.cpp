// The toolkit every question scene and the HUD's answer button use: the pop, the flash, the overlap test and the
// draggable extension of images. (The prize functions of helperfunctions live with the prize table, in
// progress/prizes.cpp.)

#include "questions/helperfunctions.h"

#include "core/globals.h"

namespace helperfunctions {
namespace {

constexpr int kPopMs = 200;
constexpr float kFlashBrightness = 0.3f;
constexpr int kFlashFadeMs = 300;

// The brightness fade of the newest flash, so that a second flash restarts the fade instead of racing the first.
struct FlashState {
  eng::Handle fade;
};

}  // namespace

void showPop(eng::DisplayObject* obj, std::function<void()> onComplete, float amount) {
  // A removed object is on its way to destruction: it has nothing left to pop.
  if (obj == nullptr || obj->isRemoved()) return;
  PopState& pop = obj->ext<PopState>();
  // The rest scale is the scale at the first pop and is never updated, so a pop always springs back to it.
  if (!pop.originalXScale) {
    pop.originalXScale = obj->xScale;
    pop.originalYScale = obj->yScale;
  }
  // A new pop replaces the running one, whose completion then never runs: a scene that changes in the completion
  // changes once, however often the object was touched.
  pop.popTrans.cancel();
  // The amount comes off the size: an axis drawn mirrored (a negative scale) shrinks towards zero as well,
  // instead of growing.
  const auto shrunk = [amount](float rest) { return rest < 0 ? rest + amount : rest - amount; };
  obj->xScale = shrunk(*pop.originalXScale);
  obj->yScale = shrunk(*pop.originalYScale);
  eng::Tween back;
  back.time = kPopMs;
  back.easing = eng::Easing::OutBack;
  back.xScale = *pop.originalXScale;
  back.yScale = *pop.originalYScale;
  back.onComplete = std::move(onComplete);
  pop.popTrans = eng::transitionTo(obj, std::move(back));
}

void showObjectFlash(eng::DisplayObject* obj, std::function<void()> onComplete) {
  // A group has no fill of its own to brighten: it is neither popped nor flashed, and the completion never runs.
  if (obj == nullptr || obj->isRemoved() || !obj->hasFill()) return;
  showPop(obj, std::move(onComplete));
  FlashState& flash = obj->ext<FlashState>();
  flash.fade.cancel();
  obj->setBrightness(kFlashBrightness);
  eng::Tween fade;
  fade.time = kFlashFadeMs;
  fade.brightness = 0.0f;
  flash.fade = eng::transitionTo(obj, std::move(fade));
}

bool hitTestObjects(const eng::DisplayObject* a, const eng::DisplayObject* b) {
  if (a == nullptr || b == nullptr) return false;
  const eng::Bounds p = a->contentBounds();
  const eng::Bounds q = b->contentBounds();
  // Both ends included, so boxes that only share an edge or a corner overlap.
  const bool xOverlap = (p.xMin >= q.xMin && p.xMin <= q.xMax) || (q.xMin >= p.xMin && q.xMin <= p.xMax);
  const bool yOverlap = (p.yMin >= q.yMin && p.yMin <= q.yMax) || (q.yMin >= p.yMin && q.yMin <= p.yMax);
  return xOverlap && yOverlap;
}

}  // namespace helperfunctions

void addDraggable(eng::Image* img, std::function<void(eng::Image&)> onDrop) {
  if (img == nullptr) return;
  img->ext<DragState>().hasDrag = true;
  DragOptions options{.keepGrip = true, .clampToVisibleArea = true, .slideOnto = true};
  if (onDrop) {
    options.onDrop = [onDrop = std::move(onDrop)](eng::DisplayObject& dropped) {
      onDrop(static_cast<eng::Image&>(dropped));
    };
  }
  drag(img, std::move(options));
}

void removeDraggable(eng::Image* img) {
  if (img == nullptr) return;
  DragState* state = img->findExt<DragState>();
  if (state == nullptr || !state->hasDrag) return;
  state->hasDrag = false;
  state->options = nullptr;
  if (eng::focus() == img) eng::setFocus(nullptr);
  img->clearTouchHandler();
}

void installDraggableExtension() {
  // Every image carries the extension's state from its making, so any image (and only an image: not a text, a
  // shape or a group) can be made draggable, and can be told apart as one that can.
  eng::setImageCreatedHook([](eng::Image& img) { img.ext<DragState>(); });
}
