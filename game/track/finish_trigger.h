#pragma once
// The finish line and its podium. Every racer that crosses the line is stopped for good and
// walks to the podium step of its arrival position (turn 0.3 s, walk 1.5 s, face back down the
// track 0.4 s). When every racer of the level stands on its step, the steps rise together (the
// i-th over 0.8 + 0.05 i s), the camera turns to the winner, and when the last step is up the
// outcome is told: LEVELCOMPLETE with the celebration effects if the user's racer crossed first,
// GAMEOVER otherwise.
//
// A race always ends: timeLimit seconds after the first racer crosses the line, every racer not
// yet across (stuck, broken down, without a path) is put at once on the steps left, nearest to
// the finish first (by how far it still is from the line along +Z), and the podium rises as soon
// as the racers still walking stand on their steps. The limit runs from the first arrival,
// whoever it is: a user beaten to the line waits no longer than a user who won.
#include <vector>

#include "core/entity.h"
#include "core/fields.h"
#include "game/track/final_step.h"
#include "game/track/player_interactable_base.h"
#include "render/particle_effect.h"

class FinishTrigger : public PlayerInteractableBase {
 public:
  static constexpr float kTurnSeconds = 0.3f;
  static constexpr float kWalkSeconds = 1.5f;
  static constexpr float kFaceBackSeconds = 0.4f;
  static constexpr float kRiseSeconds = 0.8f;
  static constexpr float kRiseStepSeconds = 0.05f;

  std::vector<FinalStep> finalSteps;  // in the order they rise
  engine::Ref<engine::Entity> effectParent;
  float timeLimit = 20;

  static void DeclareFields(engine::FieldList<FinishTrigger>& f) {
    f.Add("finalSteps", &FinishTrigger::finalSteps);
    f.Add("effectParent", &FinishTrigger::effectParent);
    f.Add("timeLimit", &FinishTrigger::timeLimit, 20.0f).AtLeast(0);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;
  // What is wrong with the podium for a level of `racers` racers, or empty.
  std::string PodiumProblem(int racers) const;

  void OnCreate() override;
  void OnPlayerTriggered(Players::PlayerBase* playerBase) override;
  void OnPlayerTriggeredExit(Players::PlayerBase*) override {}
  bool PreOnTriggerCondition() override { return true; }

  // Racers in the order they finished.
  const std::vector<engine::Ref<Players::PlayerBase>>& Finishers() const { return _players; }
  int PlacedPlayerCount() const { return _placedPlayerCount; }
  bool HasRisen() const { return _risen; }

 private:
  void AddPlayer(Players::PlayerBase& playerBase);
  // Stopped for good: no control, no hits, no collecting; a broken-down racer comes back on a
  // fresh vehicle where it is.
  void Freeze(Players::PlayerBase& playerBase, int place);
  void WalkToStep(Players::PlayerBase& playerBase, int place);
  void PutOnStep(Players::PlayerBase& playerBase, int place);
  const FinalStep* StepFor(int id) const;
  void OnPlayerPlaced(Players::PlayerBase& playerBase);
  void OnTimeLimit();
  void TryRise();
  void RiseUp();
  void DecideOutcome();
  bool HasFinished(const Players::PlayerBase* playerBase) const;

  std::vector<engine::Ref<Players::PlayerBase>> _players;
  std::vector<engine::Ref<engine::ParticleEffect>> _effects;
  int _placedPlayerCount = 0;
  bool _timeUp = false;
  bool _risen = false;
  bool _decided = false;
};
