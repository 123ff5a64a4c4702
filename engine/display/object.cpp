// Display objects and groups: ownership, the weak-reference slots, stacking order, transforms and bounds.

#include <algorithm>
#include <climits>

#include "base/owner_thread.h"
#include "display/display.h"
#include "display/display_internal.h"
#include "display/transform.h"

namespace eng {

namespace {

// Every live object has a slot; destroying it bumps the slot's generation, so a Ref taken earlier no longer
// matches and resolves to null even after the slot is reused.
struct Slot {
  DisplayObject* object = nullptr;
  uint32_t generation = 1;
};
struct SlotTable {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is "no object"
  std::vector<uint32_t> free;
};
SlotTable& slotTable() {
  static auto* table = new SlotTable;  // outlives every object, including those destroyed at exit
  return *table;
}

// Objects removed during the step, waiting for its end to be destroyed.
std::vector<std::unique_ptr<DisplayObject>>& removedObjects() {
  static auto* list = new std::vector<std::unique_ptr<DisplayObject>>;
  return *list;
}

template <class F>
void forSubtree(DisplayObject& o, const F& fn) {
  fn(o);
  if (o.kind() != Kind::Group) return;
  auto& g = static_cast<Group&>(o);
  for (int i = 0; i < g.numChildren(); ++i) forSubtree(*g.child(i), fn);
}

bool isRoot(const DisplayObject* o) { return o == &stage() || o == &overlay(); }

}  // namespace

// ---- Weak references ----

RefBase::RefBase(const DisplayObject* o) {
  if (o != nullptr) {
    slot_ = o->slot();
    generation_ = o->generation();
  }
}

namespace {

// The object in the slot while it is that generation's and neither it nor an ancestor has been removed (or, when
// `live`, stopped): an object inside a removed group is gone as well, though only the group carries the mark.
// Both marks are looked at in one walk up the parents.
template <bool live>
DisplayObject* resolve(uint32_t slot, uint32_t generation) {
  const SlotTable& t = slotTable();
  if (slot == 0 || slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[slot];
  if (s.generation != generation || s.object == nullptr) return nullptr;
  for (const DisplayObject* p = s.object; p != nullptr; p = p->parent())
    if (p->isRemoved() || (live && p->isStoppedInternal())) return nullptr;
  return s.object;
}

}  // namespace

DisplayObject* RefBase::getObject() const { return resolve<false>(slot_, generation_); }

DisplayObject* RefBase::getLiveObject() const { return resolve<true>(slot_, generation_); }

DisplayObject* detail::resolveSlot(uint32_t slot, uint32_t generation) { return resolve<false>(slot, generation); }

// ---- DisplayObject ----

DisplayObject::DisplayObject(Kind k) : kind_(k) {
  detail::checkOwnerThread("a display object made");
  SlotTable& t = slotTable();
  if (!t.free.empty()) {
    slot_ = t.free.back();
    t.free.pop_back();
  } else {
    slot_ = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[slot_].object = this;
  generation_ = t.slots[slot_].generation;
}

DisplayObject::~DisplayObject() {
  for (ExtSlot& e : extSlots_)
    if (e.destroy != nullptr) e.destroy(e.data);
  SlotTable& t = slotTable();
  Slot& s = t.slots[slot_];
  s.object = nullptr;
  if (++s.generation == 0) s.generation = 1;
  t.free.push_back(slot_);
}

void DisplayObject::setSize(float w, float h) {
  width_ = w;
  height_ = h;
}

void DisplayObject::removeSelf() {
  if (removed_ || isRoot(this)) return;
  const detail::RemovalHooks& hooks = detail::removalHooks();
  if (hooks.removingTree != nullptr) hooks.removingTree(*this);
  if (hooks.removingObject != nullptr) forSubtree(*this, [&](DisplayObject& o) { hooks.removingObject(o); });
  removed_ = true;
  if (parent_ != nullptr) removedObjects().push_back(parent_->detachInternal(this));
}

void DisplayObject::toFront() {
  if (parent_ == nullptr) return;
  auto& v = parent_->children_;
  auto it = std::find_if(v.begin(), v.end(), [this](const auto& p) { return p.get() == this; });
  if (it != v.end()) std::rotate(it, it + 1, v.end());
}

void DisplayObject::toBack() {
  if (parent_ == nullptr) return;
  auto& v = parent_->children_;
  auto it = std::find_if(v.begin(), v.end(), [this](const auto& p) { return p.get() == this; });
  if (it != v.end()) std::rotate(v.begin(), it, it + 1);
}

bool DisplayObject::inStoppedTree() const {
  for (const DisplayObject* p = this; p != nullptr; p = p->parent())
    if (p->isStoppedInternal()) return true;
  return false;
}

Bounds DisplayObject::contentBounds() const { return detail::objectContentBounds(*this); }

Point DisplayObject::localToContent(Point p) const { return detail::toContentTransform(*this).apply(p); }

Point DisplayObject::contentToLocal(Point p) const {
  detail::Affine inv;
  if (!detail::toContentTransform(*this).invert(inv)) return {0, 0};
  return inv.apply(p);
}

Point DisplayObject::localToStage(Point p) const { return detail::toRootTransform(*this).apply(p); }

Point DisplayObject::stageToLocal(Point p) const {
  detail::Affine inv;
  if (!detail::toRootTransform(*this).invert(inv)) return {0, 0};
  return inv.apply(p);
}

// ---- Group ----

Group::Group() : DisplayObject(Kind::Group) {}

Group::~Group() {
  // Topmost first, the reverse of the order they were stacked in.
  while (!children_.empty()) children_.pop_back();
}

float Group::width() const {
  Bounds b;
  return detail::childrenBox(*this, b) ? b.width() : 0;
}

float Group::height() const {
  Bounds b;
  return detail::childrenBox(*this, b) ? b.height() : 0;
}

void Group::insert(DisplayObject* child) { insert(INT_MAX, child); }

// A child without a parent is taken over by the group (it was made with `new` for it).
void Group::insert(int index, DisplayObject* child) {
  if (child == nullptr || child->isRemoved() || isRoot(child)) return;
  if (detail::isAncestorOrSelf(*child, *this)) return;  // a group cannot hold itself or its own ancestors
  std::unique_ptr<DisplayObject> owned;
  if (child->parent() != nullptr) {
    owned = child->parent()->detachInternal(child);
  } else {
    owned.reset(child);
  }
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, std::move(owned));
  child->setParentInternal(this);
}

int Group::indexOf(const DisplayObject* child) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

std::unique_ptr<DisplayObject> Group::detachInternal(DisplayObject* child) {
  int i = indexOf(child);
  if (i < 0) return nullptr;
  std::unique_ptr<DisplayObject> owned = std::move(children_[static_cast<size_t>(i)]);
  children_.erase(children_.begin() + i);
  child->setParentInternal(nullptr);
  return owned;
}

// ---- Leaves ----

Image::Image(std::string file, float w, float h) : DisplayObject(Kind::Image), file_(std::move(file)) {
  width_ = w;
  height_ = h;
}

Rect::Rect(float w, float h) : DisplayObject(Kind::Rect) {
  width_ = w;
  height_ = h;
  fill_ = defaultFillColor();
}

Circle::Circle(float radius) : DisplayObject(Kind::Circle) {
  width_ = height_ = 2 * radius;
  fill_ = defaultFillColor();
}

// ---- Construction ----

namespace {

Color& defaultFill() {
  static Color c{255, 255, 255, 255};
  return c;
}

std::function<void(Image&)>& imageCreatedHook() {
  static auto* hook = new std::function<void(Image&)>;
  return *hook;
}

template <class T>
T* adopt(Group* parent, T* o) {
  (parent != nullptr ? parent : &stage())->insert(o);
  return o;
}

}  // namespace

Group* newGroup(Group* parent) { return adopt(parent, new Group); }

Image* newImage(Group* parent, const std::string& file, float w, float h, const ImageOptions& o) {
  Image* img = adopt(parent, new Image(file, w, h));
  img->x = o.x;
  img->y = o.y;
  if (imageCreatedHook()) imageCreatedHook()(*img);
  return img;
}

Rect* newRect(Group* parent, float x, float y, float w, float h) {
  Rect* r = adopt(parent, new Rect(w, h));
  r->x = x;
  r->y = y;
  return r;
}

Circle* newCircle(Group* parent, float x, float y, float radius) {
  Circle* c = adopt(parent, new Circle(radius));
  c->x = x;
  c->y = y;
  return c;
}

Text* newText(Group* parent, const TextOptions& o) { return adopt(parent, new Text(o)); }

void setImageCreatedHook(std::function<void(Image&)> hook) { imageCreatedHook() = std::move(hook); }

void setDefaultFillColor(Color c) { defaultFill() = c; }

detail::Backdrop& detail::backdrop() {
  static Backdrop b;
  return b;
}

void setBackdrop(Color top, Color bottom) { detail::backdrop() = {top, bottom}; }
Color defaultFillColor() { return defaultFill(); }

Group& stage() {
  static auto* g = new Group;
  return *g;
}

Group& overlay() {
  static auto* g = new Group;
  return *g;
}

// ---- Engine seams ----

void detail::flushRemoved() {
  // Destroying an object may release things that remove others; keep going until nothing is left.
  // Both lists keep their storage from step to step, so removing an object at rest allocates nothing.
  auto& list = removedObjects();
  static auto* batch = new std::vector<std::unique_ptr<DisplayObject>>;
  while (!list.empty()) {
    batch->swap(list);
    batch->clear();
  }
}

detail::RemovalHooks& detail::removalHooks() {
  static RemovalHooks hooks;
  return hooks;
}

void detail::resetDisplayForTests() {
  for (Group* root : {&stage(), &overlay()}) {
    while (root->numChildren() > 0) root->detachInternal(root->child(root->numChildren() - 1)).reset();
    root->x = root->y = root->rotation = 0;
    root->xScale = root->yScale = 1;
    root->alpha = 1;
    root->isVisible = true;
    root->isHitTestable = false;
    root->clearTouchHandler();
  }
  flushRemoved();
  defaultFill() = Color{255, 255, 255, 255};
  backdrop() = Backdrop{};
}

}  // namespace eng
