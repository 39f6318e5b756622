#pragma once
// Levels are scenes. The scene loader picks the level scene of the saved level number
// (allScenes[(level - 1) mod count]) and loads it: the first time behind the loading screen,
// later directly. Once a level's scene is built, and before it activates, its spawners clone
// the racers (PlayerSpawner::PrepareRacers), so the level's first frame does not carry them.
#include <optional>
#include <string>
#include <vector>

#include "core/event.h"
#include "core/scene_manager.h"
#include "game/core/singleton_component.h"
#include "ui/canvas_group.h"
#include "ui/slider.h"

namespace Managers::SceneLoaders {

class LoadingSceneManager : public engine::Component {
 public:
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;
  engine::Ref<engine::ui::Slider> slider;
  static void DeclareFields(engine::FieldList<LoadingSceneManager>& f) {
    f.Add("canvasGroup", &LoadingSceneManager::canvasGroup);
    f.Add("slider", &LoadingSceneManager::slider);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const {
    if (!canvasGroup) issues.push_back({"canvasGroup", "must be set"});
    if (!slider) issues.push_back({"slider", "must be set"});
  }

  void OnCreate() override;
  engine::Routine LoadingAsync(std::string sceneName);
  void LoadingDone();
};

}  // namespace Managers::SceneLoaders

namespace Managers {

class SceneLoader : public Utilities::SingletonComponent<SceneLoader> {
 public:
  engine::Ref<SceneLoaders::LoadingSceneManager> loadingSceneManager;
  std::vector<std::string> allScenes;

  static void DeclareFields(engine::FieldList<SceneLoader>& f) {
    f.Add("loadingSceneManager", &SceneLoader::loadingSceneManager);
    f.Add("allScenes", &SceneLoader::allScenes);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  // ValidateFields in words, for the field reference.
  static void DescribeFieldRules(std::vector<engine::FieldIssue>& rules);

  // A level scene that cannot be loaded (missing or broken data) ends up here, with its errors,
  // instead of leaving the game waiting on a load that never finishes.
  static inline engine::Event<const std::string&, const engine::LoadErrors&> OnLoadFailed;

  void OnCreate() override;
  void OnStart() override;

  // Both ignore a request made while a load they started is still under way (a second tap on
  // Next while the next level loads).
  void LoadSceneFirstTime();
  void LoadSceneAsync();
  bool IsLoading() const;
  std::string GetSceneName() const;
  const std::vector<std::string>& GetAllScenes() const { return allScenes; }
  void SetAllScenes(std::vector<std::string> scenes) { allScenes = std::move(scenes); }
  std::string GetRandomScene() const;
  int CurrentTestSceneIndex() const { return _testSceneIndex; }
  void SetTestScene(std::optional<int> index);
  bool TryLoadTestScene();
  void LoadSpecificScene(const std::string& sceneName);

  // Follows a started load to its end and reports a failure.
  static bool ReportIfFailed(const engine::SceneLoadOperation& op);

 private:
  engine::Routine RunAsyncScene(std::string sceneName);
  // A level scene built and about to activate: its racers are cloned now (PlayerSpawner).
  void PrepareBuiltScene(const std::string& name, engine::SceneId scene);
  int _testSceneIndex = 0;
  engine::RoutineHandle _loadRoutine;
};

}  // namespace Managers
