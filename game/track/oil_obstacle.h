#pragma once
// An oil patch: slows a racer while it is inside, like a wall, and the first time a racer drives
// into this patch it spins the racer's body (spinCount full turns, spinTime seconds each, then
// the body faces world +Z again), switches its vehicle's trails on and plays the patch's
// effects. Leaving fades the trails out and stops the effects. A racer spins once per patch.
#include <vector>

#include "game/track/obstacle_base.h"
#include "render/particle_effect.h"

class OilObstacle : public ObstacleBase {
 public:
  std::vector<engine::Ref<engine::ParticleEffect>> _effects;
  float spinTime = 0.8f;
  int spinCount = 2;

  static void DeclareFields(engine::FieldList<OilObstacle>& f) {
    ObstacleBase::DeclareFields(f);
    f.Add("_effects", &OilObstacle::_effects);
    f.Add("spinTime", &OilObstacle::spinTime, 0.8f).MoreThan(0);
    f.Add("spinCount", &OilObstacle::spinCount, 2).Within(1, 100);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnCreate() override {
    ObstacleBase::OnCreate();
    _players.reserve(8);
  }
  const char* Kind() const override { return "oil"; }
  void OnPlayerEnter(Players::PlayerBase* playerBase) override;
  void OnPlayerExit(Players::PlayerBase* playerBase) override;

  // Racers this patch has spun; it only grows.
  const std::vector<engine::Ref<Players::PlayerBase>>& Spun() const { return _players; }

 private:
  void Spin(Players::PlayerBase& playerBase);
  std::vector<engine::Ref<Players::PlayerBase>> _players;
};
