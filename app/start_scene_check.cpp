#include "start_scene_check.h"

#include <utility>

#include "core/assets.h"
#include "core/entity_file.h"
#include "core/scene_manager.h"
#include "core/world.h"
#include "file_system_errors.h"
#include "game/core/do_not_destroy_that.h"
#include "game/core/pools_manager.h"
#include "game/flow/analytics_event_manager.h"
#include "game/flow/audio_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/save_manager.h"
#include "game/flow/scene_loader.h"
#include "game/flow/vibration_manager.h"
#include "game/ui/ui_manager.h"

namespace app {
namespace {

// Entities a manager goes on using after level loads, with the field that names each.
using KeptEntities = std::vector<std::pair<const char*, const engine::Entity*>>;

struct RequiredManager {
  std::string name;
  const engine::Component* (*find)(const engine::Entity&);
  void (*kept)(const engine::Component&, KeptEntities&);
};

template <class T>
const engine::Component* FindManager(const engine::Entity& e) {
  return e.FindComponent<T>();
}

template <class T>
const engine::Entity* EntityOf(const engine::Ref<T>& ref) {
  return ref ? &ref->entity() : nullptr;
}

void NothingKept(const engine::Component&, KeptEntities&) {}

// Each is reached through Instance() by game code: the game manager by the level context, the
// screens and the joystick; the scene loader, the analytics and save managers by the game
// manager; the save manager also by the scene loader, the overlay and the screens; the UI
// manager by the scene loader and the overlay; the vibration manager by the overlay; the pools
// manager by the level context and the spawners.
const std::vector<RequiredManager>& RequiredManagers() {
  static const std::vector<RequiredManager> list = {
      {engine::TypeNameOf<Managers::GameManager>(), FindManager<Managers::GameManager>, NothingKept},
      {engine::TypeNameOf<Managers::SceneLoader>(), FindManager<Managers::SceneLoader>,
       [](const engine::Component& c, KeptEntities& out) {
         const auto& loader = static_cast<const Managers::SceneLoader&>(c);
         out.emplace_back("loadingSceneManager", EntityOf(loader.loadingSceneManager));
       }},
      {engine::TypeNameOf<Managers::AnalyticsEventManager>(), FindManager<Managers::AnalyticsEventManager>,
       NothingKept},
      {engine::TypeNameOf<Managers::SaveManager>(), FindManager<Managers::SaveManager>, NothingKept},
      {engine::TypeNameOf<UI::UIManager>(), FindManager<UI::UIManager>,
       [](const engine::Component& c, KeptEntities& out) {
         const auto& ui = static_cast<const UI::UIManager&>(c);
         out.emplace_back("MENU", EntityOf(ui.MENU));
         out.emplace_back("GAME", EntityOf(ui.GAME));
         out.emplace_back("LEVELCOMPLETE", EntityOf(ui.LEVELCOMPLETE));
         out.emplace_back("GAMEOVER", EntityOf(ui.GAMEOVER));
         out.emplace_back("ALWAYSONCANVAS", EntityOf(ui.ALWAYSONCANVAS));
       }},
      {engine::TypeNameOf<Managers::VibrationManager>(), FindManager<Managers::VibrationManager>, NothingKept},
      {engine::TypeNameOf<Structure::Pool_Spawner::PoolsManager>(),
       FindManager<Structure::Pool_Spawner::PoolsManager>, NothingKept},
  };
  return list;
}

// Whether the entity's creation handlers run when the scene starts: it and its ancestors are
// active (the scene is dormant here, so the flags are read one by one).
bool ActiveWhenLoaded(const engine::Entity& e) {
  for (const engine::Entity* p = &e; p; p = p->Parent()) {
    if (!p->ActiveSelf()) return false;
  }
  return true;
}

// Whether something on the entity marks it to survive scene loads before the first level
// activates: the survivor marker, and the managers that mark their own entity when created (the
// game and vibration managers) or when started (the audio manager, if enabled).
bool MarksItselfToSurvive(const engine::Entity& e) {
  if (e.FindComponent<Utilities::DoNotDestroyThat>() || e.FindComponent<Managers::GameManager>() ||
      e.FindComponent<Managers::VibrationManager>()) {
    return true;
  }
  const auto* audio = e.FindComponent<Managers::Audio::AudioManager>();
  return audio && audio->Enabled();
}

// Kept across scene loads: an active entity on the way up to the root marks itself to survive
// (a survivor takes its subtree along; a marker below the entity would move only itself out).
bool KeptAcrossLoads(const engine::Entity& e) {
  for (const engine::Entity* p = &e; p; p = p->Parent()) {
    if (MarksItselfToSurvive(*p) && ActiveWhenLoaded(*p)) return true;
  }
  return false;
}

// Every entity of the scene in creation order (depth first, as activation runs), without
// recursion: nesting depth is the designers' to choose.
std::vector<const engine::Entity*> InCreationOrder(const std::vector<engine::Entity*>& roots) {
  std::vector<const engine::Entity*> order, stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    const engine::Entity* e = stack.back();
    stack.pop_back();
    order.push_back(e);
    const auto& children = e->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return order;
}

constexpr const char* kKeepHint = "give its entity or an ancestor a DoNotDestroyThat component";

void CheckManagers(const std::vector<engine::Entity*>& roots, const std::string& file, engine::LoadErrors& errors) {
  const std::vector<const engine::Entity*> entities = InCreationOrder(roots);
  for (const RequiredManager& manager : RequiredManagers()) {
    // The first one created becomes the instance; a later one of the same type is dropped.
    const engine::Component* instance = nullptr;
    const engine::Entity* inactive = nullptr;
    for (const engine::Entity* e : entities) {
      if (!manager.find(*e)) continue;
      if (ActiveWhenLoaded(*e)) {
        instance = manager.find(*e);
        break;
      }
      if (!inactive) inactive = e;
    }
    engine::LoadError error;
    error.file = file;
    error.component = manager.name;
    if (!instance) {
      if (inactive) {
        error.entity = engine::EntityPathOf(inactive);
        error.message = "is on an inactive entity, so it never becomes the instance the game reaches";
      } else {
        error.component.clear();
        error.message = "the start scene has no " + manager.name + ", which the game reaches through Instance()";
      }
      errors.Add(error);
      continue;
    }
    error.entity = engine::EntityPathOf(&instance->entity());
    if (!KeptAcrossLoads(instance->entity())) {
      error.message = std::string("is not kept across scene loads, yet the game reaches it in every level: ") + kKeepHint;
      errors.Add(error);
      continue;
    }
    KeptEntities kept;
    manager.kept(*instance, kept);
    for (const auto& [field, target] : kept) {
      if (!target || KeptAcrossLoads(*target)) continue;  // an unset reference is the manager's own rule
      engine::LoadError e = error;
      e.field = field;
      e.message = "names '" + engine::EntityPathOf(target) + "', which is not kept across scene loads: " + kKeepHint;
      errors.Add(e);
    }
  }
}

void BuildAndCheck(const std::filesystem::path& assetsRoot, const std::string& file, engine::LoadErrors& errors) {
  engine::World scratch;
  scratch.assets().SetRoot(assetsRoot);
  engine::Json j;
  if (!scratch.assets().ReadJson(file, j, errors)) return;
  if (!j.is_object() || !j.contains("entities") || !j["entities"].is_array()) {
    engine::LoadError e;
    e.file = file;
    e.field = "entities";
    e.message = "a scene file holds an \"entities\" array";
    errors.Add(e);
    return;
  }
  const engine::SceneId scene = scratch.CreateScene(file, false);  // never loaded: nothing runs
  engine::EntityFileBuilder builder(scratch, scratch.assets(), file, errors);
  for (const engine::Json& e : j["entities"]) builder.Build(e, nullptr, scene);
  builder.ResolveReferences();
  CheckManagers(builder.Roots(), file, errors);
  scratch.DestroyScene(scene);
}

}  // namespace

engine::BuiltFileRules StartSceneRules() {
  return [](const std::string& path, const std::vector<engine::Entity*>& roots, engine::LoadErrors& errors) {
    CheckManagers(roots, path, errors);
  };
}

void CheckStartScene(const std::filesystem::path& assetsRoot, const std::string& sceneName,
                     engine::LoadErrors& errors) {
  const std::string file = engine::SceneManager::ScenePath(sceneName);
  try {
    BuildAndCheck(assetsRoot, file, errors);
  } catch (const std::filesystem::filesystem_error& e) {  // the asset database may meet one
    engine::LoadError error;
    error.file = file;
    error.message = Describe(e);
    errors.Add(error);
  }
}

}  // namespace app
