#pragma once
// The three states of a rival: idle, search for a target (draws one and at once drives there)
// and drive to a target (until within 0.5 units of it horizontally, then search again). The
// states only choose destinations; the rival's navigation agent drives.
#include "core/entity.h"
#include "game/rivals/state_machine.h"

namespace Players::EnemyFolder {
class EnemyAI;
class EnemyTarget;
}  // namespace Players::EnemyFolder

namespace Players::StateMachines {

class EnemyStateBase : public StateBase {
 public:
  explicit EnemyStateBase(EnemyFolder::EnemyAI* enemyAI) : EnemyAI(enemyAI) {}

 protected:
  EnemyFolder::EnemyAI* EnemyAI;
};

class IdleState final : public EnemyStateBase {
 public:
  using EnemyStateBase::EnemyStateBase;
  const char* Name() const override { return "IdleState"; }
  void DoState() override {}

 protected:
  void DoOnStateStart() override {}
  void DoOnStateEnd() override {}
};

class SearchForTarget final : public EnemyStateBase {
 public:
  using EnemyStateBase::EnemyStateBase;
  const char* Name() const override { return "SearchForTarget"; }
  void DoState() override {}

 protected:
  void DoOnStateStart() override;
  void DoOnStateEnd() override {}

 private:
  EnemyFolder::EnemyTarget* _target = nullptr;
};

class GoToTransform final : public EnemyStateBase {
 public:
  static constexpr float _arriveThreshold = 0.5f;

  GoToTransform(EnemyFolder::EnemyAI* enemyAI, engine::Entity* target) : EnemyStateBase(enemyAI), _target(target) {}
  const char* Name() const override { return "GoToTransform"; }
  void DoState() override;
  engine::Entity* Target() const { return _target.Get(); }

 protected:
  void DoOnStateStart() override;
  void DoOnStateEnd() override {}

 private:
  engine::Ref<engine::Entity> _target;
};

}  // namespace Players::StateMachines
