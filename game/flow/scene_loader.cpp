#include "game/flow/scene_loader.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>

#include "core/assets.h"
#include "core/random.h"
#include "game/core/data_stores.h"
#include "game/flow/save_manager.h"
#include "game/rivals/player_spawner.h"
#include "game/ui/ui_manager.h"

namespace Managers {
namespace {
// Hands freed heap pages back to the system where the C library can (glibc); elsewhere the
// allocator keeps them.
void ReclaimMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}
}  // namespace

void SceneLoader::DescribeFieldRules(std::vector<engine::FieldIssue>& rules) {
  rules.push_back({"allScenes", "at least one name; each a file scenes/NAME.json"});
  rules.push_back({"loadingSceneManager", "must be set"});
}

void SceneLoader::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  if (allScenes.empty()) issues.push_back({"allScenes", "must name at least one level scene"});
  for (size_t i = 0; i < allScenes.size(); ++i) {
    if (!world().scenes().SceneExists(allScenes[i])) {
      issues.push_back({"allScenes[" + std::to_string(i) + "]", "no scene file scenes/" + allScenes[i] + ".json"});
    }
  }
  if (!loadingSceneManager) issues.push_back({"loadingSceneManager", "must be set"});
}

using BuiltDelegate = engine::Delegate<void(const std::string&, engine::SceneId)>;

// Bound to this component's handle, the subscription does nothing once it is freed; it is not
// taken back in OnDestroy because a world being torn down has let its scene manager go first.
void SceneLoader::OnCreate() {
  Register();
  world().scenes().OnSceneBuilt.Subscribe(BuiltDelegate::Bind<&SceneLoader::PrepareBuiltScene>(this));
}

namespace {
// The spawners that will start with the scene: enabled, on entities active in their own right
// down from the root (the scene itself is not active yet).
void PrepareSpawners(engine::Entity& e) {
  if (!e.ActiveSelf()) return;
  for (const auto& c : e.Components()) {
    if (auto* spawner = engine::Entity::As<Players::PlayerSpawner>(c.get()); spawner && spawner->Enabled()) {
      spawner->PrepareRacers();
    }
  }
  for (engine::Entity* child : e.Children()) PrepareSpawners(*child);
}
}  // namespace

void SceneLoader::PrepareBuiltScene(const std::string&, engine::SceneId scene) {
  if (IsDestroying()) return;
  // A copy: the clones join the scene's roots.
  const std::vector<engine::Entity*> roots = world().Roots(scene);
  for (engine::Entity* root : roots) PrepareSpawners(*root);
}

void SceneLoader::OnStart() {
  if (_testSceneIndex != -1 && _testSceneIndex >= static_cast<int>(allScenes.size())) _testSceneIndex = -1;
}

std::string SceneLoader::GetSceneName() const {
  const int level = SaveManager::Instance()->GetCurrentLevel();
  const int n = static_cast<int>(allScenes.size());
  if (n == 0) return {};
  return allScenes[static_cast<size_t>((level - 1) % n)];
}

std::string SceneLoader::GetRandomScene() const {
  if (allScenes.empty()) return {};
  return allScenes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(allScenes.size())))];
}

void SceneLoader::LoadSceneFirstTime() {
  if (IsLoading()) return;
  _loadRoutine = StartRoutine(loadingSceneManager->LoadingAsync(GetSceneName()));
}

void SceneLoader::LoadSceneAsync() {
  if (IsLoading()) return;
  _loadRoutine = StartRoutine(RunAsyncScene(GetSceneName()));
}

// The load routines end with their load (or with this loader), so a running one is a load
// under way.
bool SceneLoader::IsLoading() const { return _loadRoutine && world().routines().IsRunning(_loadRoutine); }

bool SceneLoader::ReportIfFailed(const engine::SceneLoadOperation& op) {
  if (!op.Failed()) return false;
  engine::Log::Error("cannot load scene " + op.SceneName() + ":\n" + op.Errors().Format());
  OnLoadFailed.Raise(op.SceneName(), op.Errors());
  return true;
}

engine::Routine SceneLoader::RunAsyncScene(std::string sceneName) {
  auto op = world().scenes().LoadSceneAsync(sceneName);
  while (!op->IsDone()) co_await engine::NextFrame{};
  ReportIfFailed(*op);
}

void SceneLoader::SetTestScene(std::optional<int> index) {
  if (index && *index >= 0 && *index < static_cast<int>(allScenes.size())) {
    _testSceneIndex = *index;
  } else {
    _testSceneIndex = -1;
  }
}

bool SceneLoader::TryLoadTestScene() {
  std::string name = Utilities::EditorConfigManager::GetTestScene().first;
  const bool blank = std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); });
  if (blank) {
    if (_testSceneIndex < 0) return false;
    name = allScenes[static_cast<size_t>(_testSceneIndex)];
  }
  LoadSpecificScene(name);
  loadingSceneManager->LoadingDone();
  return true;
}

void SceneLoader::LoadSpecificScene(const std::string& sceneName) { world().scenes().LoadSceneAsync(sceneName); }

}  // namespace Managers

namespace Managers::SceneLoaders {

void LoadingSceneManager::OnCreate() {
  slider->SetValue(0);
  canvasGroup->alpha = 1;
  UI::UIManager::Instance()->ALWAYSONCANVAS->entity().SetActive(false);
}

engine::Routine LoadingSceneManager::LoadingAsync(std::string sceneName) {
  ReclaimMemory();
  auto op = world().scenes().LoadSceneAsync(sceneName);
  for (;;) {
    if (op->IsDone()) {
      if (!SceneLoader::ReportIfFailed(*op)) LoadingDone();
      co_return;
    }
    slider->SetValue(std::clamp(op->Progress() / 0.9f, 0.0f, 1.0f));
    co_await engine::NextFrame{};
  }
}

void LoadingSceneManager::LoadingDone() {
  world().assets().ReleaseUnreferenced();
  ReclaimMemory();
  UI::UIManager::Instance()->ALWAYSONCANVAS->entity().SetActive(true);
  canvasGroup->alpha = 0;
}

}  // namespace Managers::SceneLoaders
