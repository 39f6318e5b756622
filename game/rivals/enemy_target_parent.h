#pragma once
// The level's rival destinations: every EnemyTarget below it. GetRandomTarget draws one
// uniformly; given the current target it draws among the others, unless that one is all there
// is.
#include <vector>

#include "core/entity.h"

namespace Players::EnemyFolder {

class EnemyTarget;

class EnemyTargetParent : public engine::Component {
 public:
  void OnCreate() override;
  // Null when there is no target.
  EnemyTarget* GetRandomTarget(const EnemyTarget* currentTarget) const;
  const std::vector<EnemyTarget*>& Targets() const { return _targets; }

 private:
  std::vector<EnemyTarget*> _targets;
};

}  // namespace Players::EnemyFolder
