#pragma once
// Loading scenes by name. A scene is the file scenes/<name>.json under the assets folder:
//
//   {"entities": [ ...entities, as entity_file.h describes... ]}
//
// Loading a scene replaces every loaded scene; entities marked to survive scene loads stay.
// LoadScene does it at once. LoadSceneAsync spreads the work over frames (read and parse; then
// the templates and data assets the scene names, not loaded yet, a budget of their JSON a frame
// (asset_prefetch.h); then a budget of entities built per frame into a scene that is not loaded
// yet; then activation, at the end of a later frame than the one that finished the build
// (frame_loop.h), so that building, activating and the level's first frame each have a frame),
// reporting progress in 0..1: 0.9 means built and about to activate (held there while
// allowActivation is false), 1 and done once the scene's creation handlers have run. A scene
// with errors is not activated: the operation ends done and failed, with its errors, and the
// loaded scenes stay as they were.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/asset_prefetch.h"
#include "core/entity.h"
#include "core/entity_file.h"
#include "core/event.h"
#include "core/fields.h"
#include "core/load_errors.h"

namespace engine {

class World;
class EntityFileBuilder;

class SceneLoadOperation {
 public:
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  bool Failed() const { return failed_; }
  const LoadErrors& Errors() const { return errors_; }
  const std::string& SceneName() const { return name_; }
  bool allowActivation = true;

 private:
  friend class SceneManager;
  enum class Stage { Read, Prefetch, Build, Activate, Done };
  std::string name_;
  Stage stage_ = Stage::Read;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  LoadErrors errors_;
  Json json_;
  size_t nextRoot_ = 0;
  size_t total_ = 1;
  SceneId scene_ = kNoScene;
  uint64_t builtInFrame_ = 0;
  std::unique_ptr<AssetPrefetch> prefetch_;
  std::unique_ptr<EntityFileBuilder> builder_;
};

class SceneManager {
 public:
  explicit SceneManager(World& world);
  ~SceneManager();

  static std::string ScenePath(const std::string& name) { return "scenes/" + name + ".json"; }
  bool SceneExists(const std::string& name) const;

  // Loads at once; false (with the errors, the loaded scenes untouched) on failure. `rules`, if
  // given, also looks at the built scene before it runs; an error it reports refuses the scene.
  bool LoadScene(const std::string& name, LoadErrors& errors, const BuiltFileRules& rules = {});
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);

  // Raised when a load has built its scene and found no errors, before it activates (in an
  // asynchronous load, in a frame before the one that activates it): the scene's entities exist,
  // dormant, and none of their handlers has run. Work that only makes more of the level's entities
  // (clones of templates) belongs here rather than in the activating frame, which runs every
  // creation and start handler of the level and its first physics step.
  Event<const std::string&, SceneId> OnSceneBuilt;

  // Raised when a loaded scene is about to run: the scenes it replaces are gone, its entities
  // exist, and their creation handlers run right after.
  Event<const std::string&> OnSceneActivating;

  // Name of the scene loaded last, empty before any.
  const std::string& ActiveSceneName() const { return activeName_; }

  // Entities made per frame by asynchronous loads (a placed template's clone counts whole and
  // is never split, so a frame may run over by one clone).
  void SetBuildBudget(size_t entitiesPerFrame) { budget_ = entitiesPerFrame ? entitiesPerFrame : 1; }
  // Bytes of JSON of the assets loaded ahead per frame by asynchronous loads.
  void SetPrefetchBudget(size_t bytesPerFrame) { prefetchBudget_ = bytesPerFrame ? bytesPerFrame : 1; }

 private:
  void Step();
  void ActivateBuilt();
  void Advance(SceneLoadOperation& op, bool allAtOnce, const BuiltFileRules& rules = {});
  void Activate(SceneLoadOperation& op);

  World& world_;
  std::vector<std::shared_ptr<SceneLoadOperation>> operations_;
  std::string activeName_;
  size_t budget_ = 1000;
  size_t prefetchBudget_ = 48 * 1024;
  int hook_ = 0;
  int activationHook_ = 0;
};

}  // namespace engine
