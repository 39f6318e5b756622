#include "game/rivals/enemy_target_parent.h"

#include "core/random.h"
#include "game/rivals/enemy_target.h"

namespace Players::EnemyFolder {

void EnemyTargetParent::OnCreate() {
  _targets.clear();
  entity().FindComponentsInDescendants(_targets);
}

EnemyTarget* EnemyTargetParent::GetRandomTarget(const EnemyTarget* currentTarget) const {
  const int count = static_cast<int>(_targets.size());
  if (count == 0) return nullptr;
  int current = -1;
  for (int i = 0; currentTarget && i < count; ++i) {
    if (_targets[static_cast<size_t>(i)] == currentTarget) current = i;
  }
  // With the current target excluded the draw is over the others, in one go; a lone target is
  // returned even when it is the current one.
  if (current < 0 || count == 1) return _targets[static_cast<size_t>(engine::Random::Range(0, count))];
  int k = engine::Random::Range(0, count - 1);
  if (k >= current) ++k;
  return _targets[static_cast<size_t>(k)];
}

}  // namespace Players::EnemyFolder
