/*
 * Takes a scene load through its stages with one state machine, Advance, shared by blocking and
 * asynchronous loads. A blocking load drives a local operation to its end in one call and skips
 * the prefetch stage. Asynchronous loads queue up; the front one gets one pass per SceneLoading
 * phase and is activated from the SceneActivation phase. Entities are built into a scene of their
 * own, so a failure destroys that scene alone and the loaded ones stay.
 */
#include "core/scene_manager.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "core/assets.h"
#include "core/entity_file.h"
#include "core/world.h"

namespace engine {

// Both hooks capture this, so the destructor has to remove them.
SceneManager::SceneManager(World& world) : world_(world) {
  hook_ = world_.AddHook(FramePhase::SceneLoading, [this] { Step(); });
  activationHook_ = world_.AddHook(FramePhase::SceneActivation, [this] { ActivateBuilt(); });
}

SceneManager::~SceneManager() {
  for (auto& op : operations_) {
    // A finished operation is skipped: its scene now belongs to the world, or was destroyed when
    // the load failed.
    if (op->scene_ != kNoScene && !op->done_) world_.DestroyScene(op->scene_);
  }
  world_.RemoveHook(hook_);
  world_.RemoveHook(activationHook_);
}

bool SceneManager::SceneExists(const std::string& name) const {
  LoadErrors ignored;
  const auto path = world_.assets().Resolve(ScenePath(name), ignored);
  // With an error_code, is_regular_file answers false for an unreadable path where the other
  // overload would throw.
  std::error_code unreadable;
  return !path.empty() && std::filesystem::is_regular_file(path, unreadable);
}

bool SceneManager::LoadScene(const std::string& name, LoadErrors& errors, const BuiltFileRules& rules) {
  // This operation never enters the queue, so it does not wait for asynchronous loads requested
  // earlier.
  SceneLoadOperation op;
  op.name_ = name;
  Advance(op, true, rules);
  errors.Append(op.errors_);
  return !op.failed_;
}

// Nothing is read yet, so the caller can still clear allowActivation. The queue shares ownership:
// dropping the returned pointer does not cancel the load.
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->name_ = name;
  operations_.push_back(op);
  return op;
}

void SceneManager::Step() {
  // One operation at a time, in request order.
  while (!operations_.empty() && operations_.front()->done_) operations_.erase(operations_.begin());
  if (operations_.empty()) return;
  // The copy keeps the operation alive while event handlers run; they may queue more loads and so
  // move the vector's elements.
  std::shared_ptr<SceneLoadOperation> op = operations_.front();
  Advance(*op, false);
  // On this path only a failure ends an operation; a successful one is erased by ActivateBuilt.
  if (op->done_) operations_.erase(operations_.begin());
}

// At the end of a frame after the one that built the scene: the build's last frame, the
// activation (every creation handler) and the level's first frame (every start handler and the
// first physics step) are three frames, none carrying the others.
void SceneManager::ActivateBuilt() {
  if (operations_.empty()) return;
  std::shared_ptr<SceneLoadOperation> op = operations_.front();
  // A scene built in frame 120 is held while FrameCount() is 120 and passes from 121 on. An
  // operation held by allowActivation stays at the front and keeps back those queued behind it.
  if (op->done_ || op->stage_ != SceneLoadOperation::Stage::Activate || !op->allowActivation ||
      world_.time().FrameCount() <= op->builtInFrame_) {
    return;
  }
  Activate(*op);
  operations_.erase(operations_.begin());
}

void SceneManager::Advance(SceneLoadOperation& op, bool allAtOnce, const BuiltFileRules& rules) {
  auto fail = [&] {
    if (op.scene_ != kNoScene) world_.DestroyScene(op.scene_);
    op.scene_ = kNoScene;
    op.prefetch_.reset();
    op.builder_.reset();
    op.failed_ = true;
    op.done_ = true;
    // Progress reaches 1 on failure too, so a caller waiting on it gets to an end; Failed() tells
    // the two apart.
    op.progress_ = 1;
    op.stage_ = SceneLoadOperation::Stage::Done;
  };
  do {
    switch (op.stage_) {
      case SceneLoadOperation::Stage::Read: {
        const std::string path = ScenePath(op.name_);
        if (!world_.assets().ReadJson(path, op.json_, op.errors_)) return fail();
        if (!op.json_.is_object() || !op.json_.contains("entities") || !op.json_["entities"].is_array()) {
          LoadError e;
          e.file = path;
          e.field = "entities";
          e.message = "a scene file holds an \"entities\" array";
          op.errors_.Add(e);
          return fail();
        }
        op.total_ = 0;
        for (const Json& e : op.json_["entities"]) op.total_ += EntityFileBuilder::CountEntities(e);
        // The total is a divisor in the progress formula, so an empty scene counts as one.
        if (op.total_ == 0) op.total_ = 1;
        op.scene_ = world_.CreateScene(op.name_, false);
        op.builder_ = std::make_unique<EntityFileBuilder>(world_, world_.assets(), path, op.errors_);
        op.stage_ = SceneLoadOperation::Stage::Build;
        if (!allAtOnce) {
          op.prefetch_ = std::make_unique<AssetPrefetch>(world_.assets());
          op.prefetch_->Add(op.json_["entities"]);
          op.stage_ = SceneLoadOperation::Stage::Prefetch;
        }
        op.progress_ = 0.05f;
        break;
      }
      case SceneLoadOperation::Stage::Prefetch:
        if (!op.prefetch_->Step(prefetchBudget_)) {
          op.prefetch_.reset();
          op.stage_ = SceneLoadOperation::Stage::Build;
        }
        if (!allAtOnce) return;
        break;
      case SceneLoadOperation::Stage::Build: {
        // The budget counts entities made, down into a root's children and placed templates:
        // a level's track is one root over a thousand entities deep.
        const Json& roots = op.json_["entities"];
        // The budget is shared by the roots of one pass: if the first root used 400 of 1000, the
        // next may use 600. A root cut short stays open in the builder and goes on in the next
        // pass.
        const size_t budget = allAtOnce ? SIZE_MAX : budget_;
        size_t made = 0;
        for (;;) {
          if (op.builder_->Building()) {
            if (made >= budget) break;
            made += op.builder_->Continue(budget - made);
          } else if (op.nextRoot_ < roots.size() && made < budget) {
            op.builder_->Begin(roots[op.nextRoot_++], nullptr, op.scene_);
          } else {
            break;
          }
        }
        // Building covers 0.05 to 0.9: 500 of 1000 entities give 0.475. The cap holds if more are
        // built than were counted.
        op.progress_ = 0.05f + 0.85f * std::min(1.0f, static_cast<float>(op.builder_->BuiltCount()) /
                                                          static_cast<float>(op.total_));
        if (op.nextRoot_ >= roots.size() && !op.builder_->Building()) {
          // References are resolved after the last root, when the entities they may name have been
          // made. The rules run only if no error has turned up by then.
          op.builder_->ResolveReferences();
          if (rules && op.errors_.Empty()) rules(ScenePath(op.name_), op.builder_->Roots(), op.errors_);
          if (!op.errors_.Empty()) return fail();
          OnSceneBuilt.Raise(op.name_, op.scene_);
          op.progress_ = 0.9f;
          op.stage_ = SceneLoadOperation::Stage::Activate;
          op.builtInFrame_ = world_.time().FrameCount();
        }
        break;
      }
      case SceneLoadOperation::Stage::Activate:
        if (!allAtOnce) return;  // ActivateBuilt's, at the end of a later frame
        Activate(op);
        return;
      case SceneLoadOperation::Stage::Done:
        return;
    }
  } while (allAtOnce);
}

void SceneManager::Activate(SceneLoadOperation& op) {
  // Replace every loaded scene except the survivors with the new one. The new scene becomes
  // the active one first, so whatever destroy handlers create lands in it.
  world_.SetActiveScene(op.scene_);
  for (SceneId s : world_.LoadedScenesInOrder()) {
    if (s != world_.SurvivorScene() && s != op.scene_) world_.DestroyScene(s);
  }
  activeName_ = op.name_;
  // The builder goes before the JSON, because Begin was handed elements of it.
  op.builder_.reset();
  op.json_ = Json();
  OnSceneActivating.Raise(op.name_);
  world_.ActivateScene(op.scene_);
  op.progress_ = 1;
  // Set after the creation handlers have run, so a handler that asks still sees the load as
  // unfinished.
  op.done_ = true;
  op.stage_ = SceneLoadOperation::Stage::Done;
}

}  // namespace engine
