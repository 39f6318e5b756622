/*
 * Ranks racers in the order they arrive, parks each one on the podium step of its rank, raises the
 * podium once and tells the game the outcome. A crossing runs through AddPlayer, Freeze and
 * WalkToStep, and the end of the walk reports to OnPlayerPlaced, which asks TryRise whether to go
 * on to RiseUp and DecideOutcome. OnTimeLimit feeds the racers still missing into the same list,
 * but places them without a walk. _players is the ranking itself: index 0 is the winner and index
 * + 1 is the arrival position, so entries must never be removed or reordered.
 */
#include "game/track/finish_trigger.h"

#include <algorithm>
#include <climits>
#include <set>

#include "core/log.h"
#include "core/world.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_info.h"
#include "game/racers/camera_follow.h"
#include "game/racers/player_base.h"
#include "game/racers/player_collision_controller.h"
#include "game/racers/player_death_controller.h"
#include "game/racers/player_movement.h"
#include "game/racers/user_player.h"
#include "game/rivals/player_spawner.h"
#include "physics/rigid_body.h"
#include "tween/tweens.h"

namespace {
using Players::PlayerBase;

// Null when there is no game manager or it holds no level, so callers check the result.
LevelInfo* Level() {
  Managers::GameManager* gm = Managers::GameManager::Instance();
  return gm ? gm->levelInfo.Get() : nullptr;
}
}  // namespace

void FinishTrigger::DescribeFieldRules(std::vector<engine::FieldIssue>& rules) {
  rules.push_back({"finalSteps", "a step for every arrival position 1, 2, 3... without a gap, each id once"});
  rules.push_back({"finalSteps[].place", "must be set"});
}

void FinishTrigger::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  if (finalSteps.empty()) issues.push_back({"finalSteps", "the podium needs a step for every arrival position"});
  std::set<int> ids;
  for (size_t i = 0; i < finalSteps.size(); ++i) {
    const std::string field = "finalSteps[" + std::to_string(i) + "]";
    if (!finalSteps[i].place) issues.push_back({field + ".place", "must be set"});
    if (!ids.insert(finalSteps[i].id).second) {
      issues.push_back({field + ".id", "arrival position " + std::to_string(finalSteps[i].id) + " has two steps"});
    }
  }
  // The set is sorted, so its last element is the highest id, and an empty podium gives 0 and
  // skips the loop. With ids 1, 2 and 4 the loop runs over 1 to 3 and reports 3; only the first
  // gap is reported.
  const int last = ids.empty() ? 0 : *ids.rbegin();
  for (int id = 1; id < last; ++id) {
    if (!ids.count(id)) {
      issues.push_back({"finalSteps", "no step for arrival " + std::to_string(id) + " (ids run 1, 2, 3... without a gap)"});
      break;
    }
  }
}

std::string FinishTrigger::PodiumProblem(int racers) const {
  for (int id = 1; id <= racers; ++id) {
    if (!StepFor(id)) {
      return "the level races " + std::to_string(racers) + " racers but the podium has no step for arrival " +
             std::to_string(id);
    }
  }
  return {};
}

void FinishTrigger::OnCreate() {
  PlayerInteractableBase::OnCreate();
  _players.reserve(16);
  // A racer that finishes walks onto its step as the race goes on: the step has room for it.
  for (const FinalStep& step : finalSteps) {
    if (step.place) step.place->ReserveChildren(step.place->Children().size() + 1);
  }
  _effects.clear();
  if (effectParent) {
    std::vector<engine::ParticleEffect*> effects;
    effectParent->FindComponentsInDescendants(effects);
    _effects.assign(effects.begin(), effects.end());
  }
}

void FinishTrigger::OnPlayerTriggered(PlayerBase* playerBase) {
  AddPlayer(*playerBase);
  // Clearing the occupants means a second collider of the same racer triggers AddPlayer again,
  // where HasFinished turns it away. Nobody stays listed as inside, so no exit call follows
  // either.
  ResetTrigger();
}

bool FinishTrigger::HasFinished(const PlayerBase* playerBase) const {
  return std::any_of(_players.begin(), _players.end(), [playerBase](const engine::Ref<PlayerBase>& p) { return p.Get() == playerBase; });
}

const FinalStep* FinishTrigger::StepFor(int id) const {
  for (const FinalStep& step : finalSteps) {
    if (step.id == id) return &step;
  }
  return nullptr;
}

void FinishTrigger::AddPlayer(PlayerBase& playerBase) {
  // Once the podium has risen the ranking is closed, and a racer already ranked keeps its first
  // position.
  if (_risen || HasFinished(&playerBase)) return;
  // Added before the place is read, so the size is the arrival position: the third racer makes the
  // size 3 and gets place 3.
  _players.emplace_back(&playerBase);
  const int place = static_cast<int>(_players.size());
  Freeze(playerBase, place);
  // Only the first arrival starts the clock. It is scheduled before the walk because a racer
  // without a step is placed at once, which can raise the podium and cancel the limit; scheduling
  // afterwards would leave a timer pending.
  if (place == 1) Schedule(&FinishTrigger::OnTimeLimit, timeLimit);
  WalkToStep(playerBase, place);
}

void FinishTrigger::Freeze(PlayerBase& playerBase, int place) {
  playerBase.SetFinished();
  if (Players::PlayerMovement* movement = playerBase.PlayerMovement()) movement->Stop(false);
  engine::Tweens& tweens = engine::Tweens::Of(world());
  // Tweens still running on the root or the body would fight the walk and the turn that follow, so
  // they are ended first.
  tweens.KillAll(playerBase.transform());
  if (playerBase.dieMesh) tweens.KillAll(playerBase.dieMesh->transform());  // an oil spin
  // Carried by its step from now on: a kinematic trigger volume that collects nothing.
  if (auto* body = playerBase.entity().FindComponent<engine::RigidBody>()) body->SetKinematic(true);
  if (auto* root = playerBase.entity().FindComponent<engine::Collider>()) root->SetTrigger(true);
  if (Players::PlayerCollisionController* collision = playerBase.PlayerCollisionController()) {
    if (collision->collectCollider) collision->collectCollider->SetEnabled(false);
    // A racer caught in the middle of breaking down is repaired here, before it is moved to the
    // podium.
    if (collision->IsBusy && playerBase.PlayerDeathController()) playerBase.PlayerDeathController()->RepairOnTheSpot();
  }
  playerBase.Notify({.kind = Players::RacerEventKind::Finish, .count = place});
}

void FinishTrigger::WalkToStep(PlayerBase& playerBase, int place) {
  const FinalStep* step = StepFor(place);
  if (!step || !step->place) {
    engine::Log::Error(entity().Name() + ": no podium step for arrival " + std::to_string(place) + "; " +
                       playerBase.Name() + " stays where it stopped");
    // A racer without a step still counts as placed; otherwise the placed count would stay below
    // the total and hold the podium down.
    OnPlayerPlaced(playerBase);
    return;
  }
  engine::Transform& root = playerBase.transform();
  root.entity().SetParent(step->place.Get(), true);
  const glm::vec3 stepAt = step->place->transform().Position();
  // Only x and z come from the step; the racer keeps its own height. A step at (2, 5, 100) and a
  // racer at y 0 give the target (2, 0, 100).
  const glm::vec3 target(stepAt.x, root.Position().y, stepAt.z);
  engine::Tweens& tweens = engine::Tweens::Of(world());
  engine::Entity* body = playerBase.dieMesh.Get();
  const glm::vec3 way = target - root.Position();
  // The test is on the squared length, so 1e-10 means a distance of 1e-5: a racer already at its
  // target has no direction to turn to.
  if (body && glm::dot(way, way) > 1e-10f) tweens.LookAt(body->transform(), target, kTurnSeconds);
  // The callbacks run up to about two seconds later, when the trigger or the racer may be gone, so
  // they hold refs and check them instead of using raw pointers.
  engine::Ref<FinishTrigger> self(this);
  engine::Ref<PlayerBase> racer(&playerBase);
  tweens.Move(root, target, kWalkSeconds).OnComplete([self, racer, &tweens] {
    PlayerBase* r = racer.Get();
    if (!self || !r) return;
    // Without a body there is nothing to turn round, so the racer counts as placed as soon as the
    // walk ends.
    if (!r->dieMesh) {
      self->OnPlayerPlaced(*r);
      return;
    }
    tweens.RotateEuler(r->dieMesh->transform(), {0.0f, 180.0f, 0.0f}, kFaceBackSeconds).OnComplete([self, racer] {
      if (self && racer) self->OnPlayerPlaced(*racer);
    });
  });
}

void FinishTrigger::PutOnStep(PlayerBase& playerBase, int place) {
  const FinalStep* step = StepFor(place);
  if (!step || !step->place) {
    engine::Log::Error(entity().Name() + ": no podium step for arrival " + std::to_string(place) + "; " +
                       playerBase.Name() + " stays where it is");
  } else {
    playerBase.entity().SetParent(step->place.Get(), true);
    // Unlike the walk, this takes the step's full position, height included.
    playerBase.transform().SetPosition(step->place->transform().Position());
    if (playerBase.dieMesh) playerBase.dieMesh->transform().SetRotation(glm::quat(glm::radians(glm::vec3(0, 180, 0))));
  }
  OnPlayerPlaced(playerBase);
}

void FinishTrigger::OnPlayerPlaced(PlayerBase& playerBase) {
  ++_placedPlayerCount;
  playerBase.Notify({.kind = Players::RacerEventKind::OnStep});
  TryRise();
}

void FinishTrigger::OnTimeLimit() {
  if (_risen) return;
  _timeUp = true;
  // Everybody still racing, nearest to the line first.
  std::vector<PlayerBase*> missing;
  for (engine::Entity* root : world().Roots(entity().Scene())) root->FindComponentsInDescendants(missing);
  // Drops racers on their way out and those already ranked, so nobody gets a second position.
  std::erase_if(missing, [this](PlayerBase* p) { return p->IsDestroying() || HasFinished(p); });
  const float lineZ = transform().Position().z;
  // Sorts by signed distance left along +Z. With the line at z 300, racers at 290 and 250 have 10
  // and 50 left, so the one at 290 goes first; one at 305 has -5 and would precede both. The
  // stable sort keeps equal distances in the order they were found.
  std::stable_sort(missing.begin(), missing.end(), [lineZ](const PlayerBase* a, const PlayerBase* b) {
    return lineZ - a->transform().Position().z < lineZ - b->transform().Position().z;
  });
  for (PlayerBase* racer : missing) {
    _players.emplace_back(racer);
    const int place = static_cast<int>(_players.size());
    Freeze(*racer, place);
    PutOnStep(*racer, place);
  }
  TryRise();
}

void FinishTrigger::TryRise() {
  if (_risen) return;
  const LevelInfo* level = Level();
  const Players::PlayerSpawner* spawner = level ? level->PlayerSpawner.Get() : nullptr;
  // With no spawner to ask, the total is out of reach, so the first condition cannot hold and the
  // podium waits for the time limit.
  const int total = spawner ? spawner->GetTotalPlayerCount() : INT_MAX;
  const bool everybody = _placedPlayerCount >= total;
  const bool nobodyWalking = _timeUp && _placedPlayerCount >= static_cast<int>(_players.size());
  if (everybody || nobodyWalking) RiseUp();
}

void FinishTrigger::RiseUp() {
  // Set first, because AddPlayer, OnTimeLimit and TryRise all check it to keep the podium from
  // rising twice.
  _risen = true;
  CancelScheduled(&FinishTrigger::OnTimeLimit);
  PlayerBase* winner = _players.empty() ? nullptr : _players.front().Get();
  LevelInfo* level = Level();
  if (winner && level && level->followCamera) level->followCamera->SetTarget(&winner->transform());
  for (size_t i = 0; i < _players.size(); ++i) {
    if (PlayerBase* racer = _players[i].Get()) {
      racer->Notify({.kind = Players::RacerEventKind::PodiumRise, .count = static_cast<int>(i) + 1});
    }
  }
  engine::Tweens& tweens = engine::Tweens::Of(world());
  engine::Ref<FinishTrigger> self(this);
  bool waiting = false;
  for (size_t i = 0; i < finalSteps.size(); ++i) {
    engine::Entity* place = finalSteps[i].place.Get();
    if (!place) continue;
    // Durations grow with the index in finalSteps, not with the id: entry 0 takes 0.8 s and entry
    // 2 takes 0.9 s. The last entry therefore finishes last, and its completion can stand for the
    // whole podium.
    engine::Tween rise = tweens.MoveY(place->transform(), finalSteps[i].placeTargetPositionY,
                                      kRiseSeconds + kRiseStepSeconds * static_cast<float>(i));
    if (i + 1 == finalSteps.size()) {
      rise.OnComplete([self] {
        if (self) self->DecideOutcome();
      });
      waiting = true;
    }
  }
  // If the list is empty or its last entry has no place, no tween will report back, so the outcome
  // is decided right away.
  if (!waiting) DecideOutcome();
}

void FinishTrigger::DecideOutcome() {
  if (_decided) return;
  _decided = true;
  const PlayerBase* winner = _players.empty() ? nullptr : _players.front().Get();
  Managers::GameManager* gm = Managers::GameManager::Instance();
  // Compares the exact type, so a class derived from UserPlayer would not count as the user. A
  // winner that no longer exists leads to GAMEOVER.
  if (winner && typeid(*winner) == typeid(Players::UserPlayer)) {
    for (const auto& effect : _effects) {
      if (effect) effect->Play();
    }
    if (gm) gm->SetState(GameStates::LEVELCOMPLETE);
  } else if (gm) {
    gm->SetState(GameStates::GAMEOVER);
  }
}
