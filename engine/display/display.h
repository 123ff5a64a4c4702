#pragma once
// The retained-mode scene graph: groups, images, texts, rectangles and circles.
//
// Coordinates are content units (480 x 320 landscape), origin top left, y down; an object's (x, y) is the point
// of its anchor (the centre by default), rotation is in degrees clockwise. Every object is owned by its parent
// group; destroying a group destroys its children. Scene code may hold plain pointers to its own objects because
// nothing a scene starts outlives it (see time/time.h); code that must survive an object's removal holds a Ref.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace eng {

namespace detail {
class MeasuringFont;
}

struct Color {
  int r = 255, g = 255, b = 255, a = 255;  // 0..255
  bool operator==(const Color&) const = default;
};

struct Point {
  float x = 0, y = 0;
};

// An axis-aligned box in content units, as seen on screen.
struct Bounds {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  float width() const { return xMax - xMin; }
  float height() const { return yMax - yMin; }
  float centerX() const { return (xMin + xMax) / 2; }
  float centerY() const { return (yMin + yMax) / 2; }
};

enum class Kind { Group, Image, Text, Rect, Circle, Video };
enum class Phase { Began, Moved, Ended, Cancelled };
enum class Align { Left, Center, Right };

class DisplayObject;
class Group;

// A touch as a handler sees it. x, y are in the stage's own (unflipped) coordinates: in a mirrored run a scene
// still reasons in the coordinates its layout uses. xStart, yStart are where the touch began.
struct Touch {
  Phase phase = Phase::Began;
  float x = 0, y = 0;
  float xStart = 0, yStart = 0;
};

// Return true to consume the touch; false lets it pass to the next object below that has a handler.
using TouchHandler = std::function<bool(const Touch&)>;

// Weak reference to a display object: get() is null once the object has been removed or destroyed.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(const DisplayObject* o);
  DisplayObject* getObject() const;
  // Null as well when the object is in a stopped tree (a scene that has been left): what owned things live by.
  DisplayObject* getLiveObject() const;
  explicit operator bool() const { return getObject() != nullptr; }

 private:
  uint32_t slot_ = 0, generation_ = 0;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(const T* o) : RefBase(o) {}  // NOLINT(google-explicit-constructor)
  T* get() const { return static_cast<T*>(getObject()); }
  T* operator->() const { return get(); }
};

class DisplayObject {
 public:
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  Kind kind() const { return kind_; }

  float x = 0, y = 0;
  float rotation = 0;  // degrees, clockwise
  float xScale = 1, yScale = 1;
  float alpha = 1;
  float anchorX = 0.5f, anchorY = 0.5f;  // 0 = left/top edge at (x, y), 1 = right/bottom edge
  bool isVisible = true;
  // An invisible object (hidden, or alpha 0) takes touches only when this is set.
  bool isHitTestable = false;
  std::string name;  // for debugging only

  // The object's own size, before any scale (a group: the size of its children's box in its own space).
  virtual float width() const { return width_; }
  virtual float height() const { return height_; }
  void setSize(float w, float h);

  Group* parent() const { return parent_; }
  // Detaches the object at once (it is no longer drawn, hit or animated, its transitions and its focus end) and
  // destroys it at the end of the current step, so a callback iterating over it never sees it vanish.
  void removeSelf();
  bool isRemoved() const { return removed_; }
  void toFront();
  void toBack();

  // The object's box in content units as seen on screen, after the transforms of every parent and the stage.
  Bounds contentBounds() const;
  // Convert between this object's local space (origin at its anchor point's parent-space position) and the
  // content coordinates of the screen.
  Point localToContent(Point p) const;
  Point contentToLocal(Point p) const;
  // Stage coordinates are the ones touches carry (the stage's own, unflipped space).
  Point localToStage(Point p) const;
  Point stageToLocal(Point p) const;

  // Fill: the colour of a rectangle, circle or text; the tint of an image (white = untinted). Groups have none.
  virtual bool hasFill() const { return true; }

  // What the drawing layer asks of an object, so that it needs to know no widget: whether its children are drawn
  // and touched only inside its box (a scrolling view), and, for a picture that changes by itself (a video's
  // frame), the asset drawn now (empty: nothing). A video file (".webm") is drawn at drawnSeconds() into it,
  // running on by itself while drawnRunning() says so.
  virtual bool clipsChildren() const { return false; }
  virtual std::string drawnFile() const { return {}; }
  virtual float drawnSeconds() const { return 0; }
  virtual bool drawnRunning() const { return false; }
  void setFillColor(Color c) { fill_ = c; }
  void setFillColor(int r, int g, int b, int a = 255) { fill_ = Color{r, g, b, a}; }
  Color fillColor() const { return fill_; }

  // The brightness filter: adds white, weighted by intensity (0..1), over the object's own pixels.
  void setBrightness(float intensity) {
    brightness_ = intensity;
    hasBrightness_ = true;
  }
  void removeBrightness() {
    brightness_ = 0;
    hasBrightness_ = false;
  }
  float brightness() const { return brightness_; }
  bool hasBrightness() const { return hasBrightness_; }

  // Touch handling: the handler is called inside the engine's guarded dispatch (an exception stops it only).
  void setTouchHandler(TouchHandler h) { touch_ = std::move(h); }
  void clearTouchHandler() { touch_ = nullptr; }
  bool hasTouchHandler() const { return static_cast<bool>(touch_); }
  const TouchHandler& touchHandler() const { return touch_; }

  // Per-object extension data that other layers attach by type (the game's toolkit keeps pop and drag state here).
  template <class T>
  T& ext() {
    if (T* found = findExt<T>()) return *found;
    // Small data lives in a slot inside the object, so giving an object its toolkit state allocates nothing.
    if constexpr (sizeof(T) <= kExtBytes && alignof(T) <= alignof(std::max_align_t)) {
      for (ExtSlot& s : extSlots_) {
        if (s.type != nullptr) continue;
        T* data = new (s.data) T();
        s.type = &typeid(T);
        s.destroy = [](void* p) { static_cast<T*>(p)->~T(); };
        return *data;
      }
    }
    auto made = std::make_shared<T>();
    T& data = *made;
    moreExt_.emplace_back(std::type_index(typeid(T)), std::move(made));
    return data;
  }
  template <class T>
  T* findExt() const {
    for (const ExtSlot& s : extSlots_)
      if (s.type != nullptr && *s.type == typeid(T))
        return std::launder(reinterpret_cast<T*>(const_cast<unsigned char*>(s.data)));
    for (const auto& [t, data] : moreExt_)
      if (t == std::type_index(typeid(T))) return static_cast<T*>(data.get());
    return nullptr;
  }

  // Engine internals.
  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }
  void setParentInternal(Group* g) { parent_ = g; }
  void markRemovedInternal() { removed_ = true; }
  // A stopped subtree (a scene that has been left) runs no more transitions or object-owned timers.
  void setStoppedInternal() { stopped_ = true; }
  bool isStoppedInternal() const { return stopped_; }  // this object's own mark; inStoppedTree() asks its parents too
  bool inStoppedTree() const;

 protected:
  explicit DisplayObject(Kind k);
  float width_ = 0, height_ = 0;
  Color fill_{255, 255, 255, 255};

 private:
  Kind kind_;
  Group* parent_ = nullptr;
  bool removed_ = false;
  bool stopped_ = false;
  float brightness_ = 0;
  bool hasBrightness_ = false;
  TouchHandler touch_;
  // Extension data: a few small kinds in slots of the object's own, any others (or larger ones) on the heap.
  static constexpr size_t kExtSlots = 3, kExtBytes = 64;
  struct ExtSlot {
    const std::type_info* type = nullptr;
    void (*destroy)(void*) = nullptr;
    alignas(std::max_align_t) unsigned char data[kExtBytes];
  };
  ExtSlot extSlots_[kExtSlots];
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> moreExt_;
  uint32_t slot_ = 0, generation_ = 0;
};

class Group : public DisplayObject {
 public:
  Group();
  ~Group() override;
  bool hasFill() const override { return false; }
  float width() const override;
  float height() const override;

  // Adds the object on top of this group's children, moving it from its old parent if it has one.
  void insert(DisplayObject* child);
  void insert(int index, DisplayObject* child);
  int numChildren() const { return static_cast<int>(children_.size()); }
  DisplayObject* child(int i) const { return children_[static_cast<size_t>(i)].get(); }
  int indexOf(const DisplayObject* child) const;

  // Engine internals: take a child out without destroying it.
  std::unique_ptr<DisplayObject> detachInternal(DisplayObject* child);

 private:
  friend DisplayObject;
  std::vector<std::unique_ptr<DisplayObject>> children_;
};

class Image : public DisplayObject {
 public:
  Image(std::string file, float w, float h);
  const std::string& file() const { return file_; }
  // A background's picture: also drawn beyond its box, reflected at each edge, as far as the visible area reaches,
  // so that a screen wider or taller than the picture shows more of the same scene rather than a band. Its box
  // (bounds, touches) stays its own size.
  bool mirroredEdges = false;

 private:
  std::string file_;
};

// Where a new image stands: x, y is its centre.
struct ImageOptions {
  float x = 0, y = 0;
};

struct TextOptions {
  std::string text;
  float x = 0, y = 0;
  float width = 0;  // 0: one line, no wrapping; otherwise wrap to this width and grow downward
  std::string font = "123Marker";
  float fontSize = 20;
  Align align = Align::Left;  // alignment of the lines inside the text's box
};

class Text : public DisplayObject {
 public:
  explicit Text(const TextOptions& o);
  const std::string& text() const { return text_; }
  void setText(const std::string& t);
  const std::string& font() const { return font_; }
  float fontSize() const { return size_; }
  float wrapWidth() const { return wrap_; }
  Align align() const { return align_; }
  // The laid-out lines (after wrapping), in content units; used by drawing and tests.
  const std::vector<std::string>& lines() const { return lines_; }
  float lineHeight() const { return lineHeight_; }

 private:
  void layout();
  std::string text_, font_;
  float size_, wrap_;
  Align align_;
  std::vector<std::string> lines_;
  float lineHeight_ = 0;
  detail::MeasuringFont* measureFont_ = nullptr;  // the font at the size texts are measured in; null without the file
};

class Rect : public DisplayObject {
 public:
  Rect(float w, float h);
};

class Circle : public DisplayObject {
 public:
  explicit Circle(float radius);
  float radius() const { return width_ / 2; }
};

// ---- Construction. parent == nullptr means the stage. The object is added on top of its parent. ----
Group* newGroup(Group* parent = nullptr);
// An image of the given content size; the densest variant the screen needs is picked when it is drawn
// ("Name@4x.png" at a scale factor of 3.2 or more, "Name@2x.png" at 1.6 or more, else "Name.png").
Image* newImage(Group* parent, const std::string& file, float w, float h, const ImageOptions& o = {});
// x, y is the centre.
Rect* newRect(Group* parent, float x, float y, float w, float h);
Circle* newCircle(Group* parent, float x, float y, float radius);
Text* newText(Group* parent, const TextOptions& o);

// Hook run on every image right after it is made (the game installs its draggable extension with it).
void setImageCreatedHook(std::function<void(Image&)> hook);

// New rectangles, circles and texts take this fill colour (process-wide; starts white).
void setDefaultFillColor(Color c);
Color defaultFillColor();

// What the window shows where nothing is drawn, such as the bands beyond a background on a screen wider or taller
// than the backgrounds reach: the top colour above the content area, a blend down across it, the bottom colour
// below it. Starts black, top and bottom.
void setBackdrop(Color top, Color bottom);

// The stage: root of everything the game draws. It can be flipped (xScale = -1, x = WIDTH) for mirrored runs.
Group& stage();
// The native layer above the stage, never flipped: alert boxes, the rewarded-video player, the help overlay.
Group& overlay();

// Screen metrics in content units, from the window's size (letterbox scaling of the 480 x 320 content area).
struct Screen {
  float width = 480, height = 320;             // the content area
  float minVisibleX = 0, minVisibleY = 0;      // top-left of what is visible (negative in bleed bands)
  float maxVisibleX = 480, maxVisibleY = 320;  // bottom-right of what is visible
  float scale = 1;                             // device pixels per content unit
  int pixelWidth = 480, pixelHeight = 320;     // the window's drawable size
  float left = 0, top = 0;                     // where the visible area's top-left corner lies in the window, in pixels
};
const Screen& screen();
// Letterbox metrics for a drawable of the given pixel size (pure; also used by tests). The visible area then fills
// the window.
Screen computeScreen(int pixelWidth, int pixelHeight);
// The same visible area in a window that has changed size (pure): everything placed against its edges stays
// right, so the area is only scaled to fit the new window and centred in it, and the window's extra space shows
// the backdrop. A window of no size (minimised) keeps the screen as it was.
Screen resizedScreen(const Screen& before, int pixelWidth, int pixelHeight);
// At launch: the visible area is fixed from the window's first size.
void setScreenPixels(int pixelWidth, int pixelHeight);
// After a resize (or full screen): the visible area stays, scaled and centred (resizedScreen).
void resizeScreenPixels(int pixelWidth, int pixelHeight);
// The visible area's rectangle in the window, in whole pixels.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};
PixelRect visiblePixels(const Screen& s);
// The image file a given scale factor picks for a base name: "Name.png", "Name@2x.png" or "Name@4x.png".
std::string imageVariant(const std::string& file, float scale);
// The files to try for that picture, best first: the variant the scale picks, then the other densities, the
// nearest denser one before the sparser ones (an asset folder may carry fewer densities, as the web edition's does).
std::vector<std::string> imageVariants(const std::string& file, float scale);

}  // namespace eng
