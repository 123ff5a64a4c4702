#pragma once
// The scene manager: scenes registered by name, changed at once by name.
//
// gotoScene(name) builds the new scene inside the call (so the constructor sees the caller's state before the
// caller goes on), then ends the old scene's scope at once (its timers, listeners and transitions stop, its
// physics world is destroyed) and hides it; about 50 ms later the old scene object and its group are destroyed.
// During those 50 ms touches on the scenes are swallowed and a further change asked for is ignored.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/display.h"

namespace eng {

class Scope;

// Base of every scene. The root group `view` is made before the derived constructor runs, inside the scene
// manager's view; the derived constructor fills it top to bottom. Members may hold plain pointers to objects
// inside `view`, and callbacks may capture `this`: nothing the scene starts outlives it.
class Scene {
 public:
  Scene();
  virtual ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  Group* view;
  const std::string& sceneName() const { return name_; }

 private:
  friend class SceneManagerAccess;
  std::string name_;
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;
void registerScene(const std::string& name, SceneFactory factory);
bool hasScene(const std::string& name);
std::vector<std::string> sceneNames();

// Registers a scene class at static-initialisation time: put `ENG_REGISTER_SCENE(Question7)` at the end of
// the scene's file. (Scene files are linked as object files, so the registration is never dropped.)
struct SceneRegistrar {
  SceneRegistrar(const char* name, SceneFactory factory);
};
#define ENG_REGISTER_SCENE_AS(NAME, CLASS) \
  static ::eng::SceneRegistrar eng_scene_registrar_##CLASS(NAME, [] { return std::make_unique<CLASS>(); })
#define ENG_REGISTER_SCENE(CLASS) ENG_REGISTER_SCENE_AS(#CLASS, CLASS)

// Returns false when the change was ignored (unknown name, or a change already under way).
bool gotoScene(const std::string& name);
// Runs just before a scene is built by a change that goes ahead (the game gives each entry its random draws).
void setSceneEnteringHook(std::function<void(const std::string& name)> hook);
// The name of the scene on screen (the newest one, from the moment its change was asked for).
const std::string& currentSceneName();
Scene* currentScene();
bool isChangingScene();

// An object that lives across scenes (the game's HUD, which every scene takes into its own group): if a leaving
// scene still holds it when that scene's group is destroyed, it is moved onto the stage instead of dying with it.
void keepAcrossScenes(DisplayObject* obj);

// The group all scenes live in. Start-up inserts it into a group of its own after building the HUD.
Group& sceneManagerView();

}  // namespace eng
