#include "autoplay_stacks.h"

#include <cmath>

#include "core/entity.h"
#include "core/world.h"
#include "game/collectables/stack/pace_upgrade.h"
#include "game/collectables/stack/pace_upgrade_counter.h"
#include "game/collectables/stack/player_stack.h"
#include "game/collectables/stack/player_stack_taker.h"
#include "game/collectables/stack/stack_manager.h"
#include "game/flow/level_info.h"
#include "game/flow/save_manager.h"
#include "game/racers/player_base.h"

namespace app {
namespace {

using namespace Collectables::Stack;

constexpr float kItemReach = 24;    // how far ahead an item is worth a detour
constexpr float kTankReach = 70;    // ... a tank
constexpr float kCounterReach = 40;  // ... the pace counter

glm::vec2 Ground(const glm::vec3& p) { return {p.x, p.z}; }

// Ahead within `reach` and not much more to the side than `wide` times ahead: the racer slides
// sideways freely, but turning back costs the race.
bool WorthIt(glm::vec2 from, glm::vec2 to, float reach, float wide = 1.5f) {
  const glm::vec2 d = to - from;
  return d.y > -0.5f && d.y < reach && std::abs(d.x) <= 3.0f + d.y * wide;
}

template <class T>
void Collect(const engine::Entity& root, std::vector<engine::Ref<T>>& out) {
  std::vector<T*> found;
  root.FindComponentsInDescendants<T>(found);
  for (T* t : found) out.emplace_back(t);
}

}  // namespace

void StackErrands::Survey(const LevelInfo& level) {
  surveyed_ = &level;
  items_.clear();
  tanks_.clear();
  counters_.clear();
  levelAtCounter_ = -1;
  const engine::World& world = level.world();
  for (engine::Entity* root : world.Roots(level.entity().Scene())) {
    Collect(*root, items_);
    Collect(*root, tanks_);
    Collect(*root, counters_);
  }
}

std::optional<glm::vec2> StackErrands::Choose(const LevelInfo& level, const Players::PlayerBase& user) {
  if (surveyed_ != &level) Survey(level);
  const glm::vec2 at = Ground(user.transform().Position());
  StackManager* tower = user.StackManager();
  const int carried = tower ? tower->GetStackCount() : 0;
  const Managers::SaveManager* save = Managers::SaveManager::Instance();
  const int money = save ? save->GetCurrency() : 0;

  // Standing in a tank that still takes, or a counter that still ticks: stay.
  for (const auto& tank : tanks_) {
    if (tank && tank->Occupant() == &user && tank->IsFilling()) return glm::vec2(0.0f);
  }
  for (const auto& counter : counters_) {
    if (!counter || !counter->Enabled()) continue;
    if (counter->IsTicking()) {
      if (levelAtCounter_ < 0) levelAtCounter_ = PaceUpgrade::Level();
      if (money > 0 && PaceUpgrade::Level() == levelAtCounter_) return glm::vec2(0.0f);
    }
  }
  if (levelAtCounter_ >= 0 && PaceUpgrade::Level() != levelAtCounter_) levelAtCounter_ = -1;

  // The counter, when the money pays what is left of the step.
  for (const auto& counter : counters_) {
    if (!counter || !counter->Enabled() || levelAtCounter_ >= 0) continue;
    const glm::vec2 to = Ground(counter->transform().Position());
    if (money >= counter->Counter() && WorthIt(at, to, kCounterReach, 4.0f)) return to - at;
  }
  // A tank with room, when there is something to bring it.
  if (carried > 0) {
    for (const auto& tank : tanks_) {
      if (!tank || tank->Counter() >= tank->tankCapacity) continue;
      const glm::vec2 to = Ground(tank->transform().Position());
      if (tank->Occupant() != &user && WorthIt(at, to, kTankReach)) return to - at;
    }
  }
  // The nearest item lying ahead, while the tower has room.
  if (tower && tower->HasRoom()) {
    const PlayerStack* best = nullptr;
    float bestDistance = 0;
    for (const auto& item : items_) {
      if (!item || item->Carrier() || !item->CanCollect() || !item->entity().ActiveInHierarchy()) continue;
      const glm::vec2 to = Ground(item->transform().Position());
      if (!WorthIt(at, to, kItemReach)) continue;
      const float distance = glm::distance(at, to);
      if (!best || distance < bestDistance) best = item.Get(), bestDistance = distance;
    }
    if (best) return Ground(best->transform().Position()) - at;
  }
  return std::nullopt;
}

}  // namespace app
