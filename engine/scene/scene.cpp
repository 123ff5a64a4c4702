// The scene manager: scenes by name, each built inside the change that asks for it, under a scope of its own.
//
// A change builds the new scene, ends the old scene's scope at once (its timers, listeners and physics world
// stop), stops and hides the old group (its transitions stop), and swallows touches on the scenes. Three steps
// (50 ms) later the old scene object and its group are destroyed and touches come back; until then a further
// change is ignored.

#include "scene/scene.h"

#include <map>

#include "base/owner_thread.h"
#include "display/display_internal.h"
#include "input/input.h"
#include "scene/scene_internal.h"
#include "time/time.h"
#include "time/time_internal.h"

namespace eng {
namespace {

constexpr double kChangeMs = 50;

std::map<std::string, SceneFactory>& registry() {
  static auto* r = new std::map<std::string, SceneFactory>;
  return *r;
}

struct LiveScene {
  std::string name;
  std::unique_ptr<Scope> scope;
  std::unique_ptr<Scene> scene;
  Ref<Group> view;
};

struct Manager {
  Group* view = nullptr;
  std::unique_ptr<LiveScene> onScreen;
  std::vector<std::unique_ptr<LiveScene>> leaving;  // ended, hidden, destroyed when the change is over
  bool building = false;
  bool pending = false;
  double pendingUntil = 0;
  std::string buildingName;
  Ref<Group> builtView;  // the group the scene under construction made, to remove it if the constructor fails
};

Manager& mgr() {
  static auto* m = new Manager;
  return *m;
}

std::function<void(const std::string&)>& enteringHook() {
  static auto* hook = new std::function<void(const std::string&)>;
  return *hook;
}

std::function<void()>& platformEnteringHook() {
  static auto* hook = new std::function<void()>;
  return *hook;
}

std::vector<Ref<DisplayObject>>& keptAcrossScenes() {
  static auto* kept = new std::vector<Ref<DisplayObject>>;
  return *kept;
}

bool isInside(const DisplayObject* o, const Group* g) {
  for (const Group* p = o->parent(); p; p = p->parent())
    if (p == g) return true;
  return false;
}

// Deletes the scene object first (its destructor may still look at its objects), then its group, then its scope.
void destroy(std::unique_ptr<LiveScene> s) {
  if (!s) return;
  guarded("scene destructor", [&] { s->scene.reset(); });
  if (Group* v = s->view.get(); v && !v->isRemoved()) {
    for (const Ref<DisplayObject>& kept : keptAcrossScenes())
      if (DisplayObject* o = kept.get(); o && isInside(o, v)) stage().insert(o);
    v->removeSelf();
  }
  s->scope.reset();
}

void finishChange() {
  auto& m = mgr();
  m.pending = false;
  setTouchBlockedLayer(&sceneManagerView(), false);
  auto leaving = std::move(m.leaving);
  for (auto& s : leaving) destroy(std::move(s));
  // The pictures only the scene that was left showed go with it; those the new scene shares with it stay loaded.
  detail::releaseUnusedPictures(sceneManagerView().parent() == nullptr ? &sceneManagerView() : nullptr);
}

}  // namespace

Scene::Scene() : view(newGroup(&sceneManagerView())), name_(mgr().buildingName) { mgr().builtView = Ref<Group>(view); }

Scene::~Scene() = default;

void registerScene(const std::string& name, SceneFactory factory) { registry()[name] = std::move(factory); }

bool hasScene(const std::string& name) { return registry().count(name) > 0; }

std::vector<std::string> sceneNames() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : registry()) names.push_back(name);
  return names;
}

SceneRegistrar::SceneRegistrar(const char* name, SceneFactory factory) { registerScene(name, std::move(factory)); }

bool gotoScene(const std::string& name) {
  detail::checkOwnerThread("a change of scene");
  auto& m = mgr();
  if (m.building || m.pending) return false;
  auto it = registry().find(name);
  if (it == registry().end() || !it->second) return false;
  const SceneFactory factory = it->second;  // the constructor may register scenes of its own

  auto next = std::make_unique<LiveScene>();
  next->name = name;
  next->scope = std::make_unique<Scope>();

  // Built under its own scope, so everything its constructor starts belongs to it. Whoever asked goes on under
  // the scope it had: for the old scene that scope is about to end, so what it starts after leaving never runs.
  Scope* caller = currentScope();
  m.building = true;
  m.buildingName = name;
  m.builtView = Ref<Group>();
  setCurrentScope(next->scope.get());
  if (platformEnteringHook()) guarded("scene entering hook", platformEnteringHook());
  if (enteringHook()) guarded("scene entering hook", [&] { enteringHook()(name); });
  guarded("scene constructor", [&] { next->scene = factory(); });
  setCurrentScope(caller);
  m.building = false;

  if (!next->scene) {
    // The old scene stays on screen; whatever the failed constructor made or started goes.
    next->scope->end();
    if (Group* v = m.builtView.get(); v && !v->isRemoved()) v->removeSelf();
    return false;
  }
  next->view = Ref<Group>(next->scene->view);

  std::unique_ptr<LiveScene> old = std::move(m.onScreen);
  m.onScreen = std::move(next);
  if (old) {
    old->scope->end();
    if (Group* v = old->view.get()) {
      v->setStoppedInternal();
      v->isVisible = false;
    }
    m.leaving.push_back(std::move(old));
  }
  setTouchBlockedLayer(&sceneManagerView(), true);
  m.pending = true;
  m.pendingUntil = nowMs() + kChangeMs;
  return true;
}

const std::string& currentSceneName() {
  static const std::string none;
  return mgr().onScreen ? mgr().onScreen->name : none;
}

Scene* currentScene() { return mgr().onScreen ? mgr().onScreen->scene.get() : nullptr; }

void setSceneEnteringHook(std::function<void(const std::string& name)> hook) { enteringHook() = std::move(hook); }

void keepAcrossScenes(DisplayObject* obj) { keptAcrossScenes().emplace_back(obj); }

bool isChangingScene() { return mgr().pending || mgr().building; }

Group& sceneManagerView() {
  auto& m = mgr();
  if (!m.view) m.view = new Group();  // parentless until start-up inserts it; then its parent owns it
  return *m.view;
}

namespace {

// The clock finishes a pending change when its 50 ms have passed, and runs handlers in the scene on screen.
[[maybe_unused]] const bool gClockHooked = [] {
  detail::clockHooks().stepScenes = [] {
    if (mgr().pending && nowMs() >= mgr().pendingUntil - 1e-6) finishChange();
  };
  detail::clockHooks().onScreenScope = []() -> Scope* {
    return mgr().onScreen ? mgr().onScreen->scope.get() : &Scope::processScope();
  };
  return true;
}();

}  // namespace

namespace detail {

void setPlatformSceneEnteringHook(std::function<void()> hook) { platformEnteringHook() = std::move(hook); }

void resetScenesForTests() {
  auto& m = mgr();
  if (m.view) setTouchBlockedLayer(m.view, false);
  auto leaving = std::move(m.leaving);
  for (auto& s : leaving) destroy(std::move(s));
  destroy(std::move(m.onScreen));
  m.pending = m.building = false;
  keptAcrossScenes().clear();
  m.buildingName.clear();
  m.builtView = Ref<Group>();
  // A view that was never put on the stage is ours to delete; one on the stage goes with the stage.
  if (m.view && !m.view->parent()) delete m.view;
  m.view = nullptr;
}

}  // namespace detail
}  // namespace eng
