/*
 * Weighs stack errands from a snapshot taken before each choice. Survey gathers a level's items,
 * tanks and counters once; Look then reads the user's load, room, money and rivals, and what
 * staying put is worth. Offer and Weigh are const and work from that snapshot together with the
 * live state of the listed objects. Offer adds ways with no worth of their own, and Weigh adds
 * worth to whichever ways serve an errand, including ways other concerns offered.
 */
#include "autoplay_stacks.h"

#include <algorithm>
#include <cmath>

#include "core/entity.h"
#include "core/world.h"
#include "game/collectables/stack/pace_upgrade.h"
#include "game/collectables/stack/pace_upgrade_counter.h"
#include "game/collectables/stack/player_stack.h"
#include "game/collectables/stack/player_stack_manager.h"
#include "game/collectables/stack/player_stack_taker.h"
#include "game/collectables/stack/stack_manager.h"
#include "game/flow/level_info.h"
#include "game/flow/save_manager.h"
#include "storage/key_value_table.h"
#include "game/racers/player_base.h"
#include "game/rivals/player_spawner.h"

namespace app {
namespace {

using namespace Collectables::Stack;

template <class T>
void Collect(const engine::Entity& root, std::vector<engine::Ref<T>>& out) {
  std::vector<T*> found;
  root.FindComponentsInDescendants<T>(found);
  for (T* t : found) out.emplace_back(t);
}

// A capacity of 10 with 7 counted leaves 3; a count past the capacity gives 0, never a negative
// room.
int TankRoom(const PlayerStackTaker& tank) { return std::max(0, tank.tankCapacity - tank.Counter()); }

// Ahead (or a little behind, beside it) and within reach.
bool InReach(glm::vec2 from, glm::vec2 to, float behind, float ahead) {
  // Only the distance along the track counts here, not the distance across it. From z 100 with 2
  // behind and 30 ahead, a target passes strictly between z 98 and z 130.
  const float d = to.y - from.y;
  return d > -behind && d < ahead;
}

bool IsStay(const WayCandidate& way, glm::vec2 at) { return glm::length(way.to - at) < 1e-4f; }

}  // namespace

void StackConcern::Survey(const LevelInfo& level) {
  surveyed_ = &level;
  items_.clear();
  tanks_.clear();
  counters_.clear();
  // The remembered pace level belongs to a visit to one of the old level's counters, so it is
  // dropped with them.
  levelAtCounter_ = -1;
  const engine::World& world = level.world();
  for (engine::Entity* root : world.Roots(level.entity().Scene())) {
    Collect(*root, items_);
    Collect(*root, tanks_);
    Collect(*root, counters_);
  }
}

void StackConcern::Look(const LevelInfo& level, const Players::PlayerBase& user) {
  if (surveyed_ != &level) Survey(level);
  looked_ = &level;
  user_ = &user;
  const StackManager* tower = user.StackManager();
  carried_ = tower ? tower->GetStackCount() : 0;
  // A racer's tower says only whether it has room; its own capacity says how much.
  room_ = 0;
  if (tower && tower->HasRoom()) {
    const auto* own = dynamic_cast<const PlayerStackManager*>(tower);
    // Never below 1 while the tower reports room. A capacity of 8 with 5 carried gives 3; a tower
    // of another type counts as room for a single item.
    room_ = std::max(1, own ? own->stackCapacity - carried_ : 1);
  }
  at_ = Ground(user.transform().Position());
  rivals_.clear();
  if (level.PlayerSpawner) {
    for (const Players::PlayerBase* racer : level.PlayerSpawner->SpawnedPlayers()) {
      if (!racer || racer == &user || !racer->entity().ActiveInHierarchy()) continue;
      const StackManager* theirs = racer->StackManager();
      // A rival with a full tower cannot take an item, so it does not compete in Pickable.
      if (theirs && theirs->HasRoom()) rivals_.push_back(Ground(racer->transform().Position()));
    }
  }
  const Managers::SaveManager* save = Managers::SaveManager::Instance();
  money_ = save ? save->GetCurrency() : 0;

  holdWorth_ = 0;
  for (const auto& tank : tanks_) {
    if (tank && tank->Occupant() == &user && tank->IsFilling()) {
      // The best hold wins; holds are not added up. With 5 carried and room for 3 this is 4 * 3 =
      // 12, and while the tank is still filling it stays at least 4, even with nothing left to
      // carry.
      holdWorth_ = std::max(holdWorth_, kDeliverWorth * static_cast<float>(std::max(1, std::min(carried_, TankRoom(*tank)))));
    }
  }
  // The saved pace level is read from the store only when a counter needs it, and again only
  // after the store changed (a step bought, a coin paid).
  auto savedPaceLevel = [this, save] {
    const uint64_t changes = engine::KeyValueTable::ChangeCount();
    // paceReadAt_ starts at the highest value, so the first call reads the store.
    if (paceReadAt_ != changes || paceReadFrom_ != save) {
      keptPaceLevel_ = PaceUpgrade::Level();
      paceReadAt_ = engine::KeyValueTable::ChangeCount();  // after the read, as the balance does
      paceReadFrom_ = save;
    }
    return keptPaceLevel_;
  };
  for (const auto& counter : counters_) {
    if (!counter || !counter->Enabled() || !counter->IsTicking()) continue;
    // Remembers the level at the first tick. Holding pays until the saved level differs: begun at
    // level 2, it ends once level 3 is saved. While this is set, Offer and Weigh pass over the
    // counters, and staying is paid through holdWorth_ instead.
    if (levelAtCounter_ < 0) levelAtCounter_ = savedPaceLevel();
    if (money_ > 0 && savedPaceLevel() == levelAtCounter_) holdWorth_ = std::max(holdWorth_, kCounterWorth);
  }
  // The step bought: the counter may be worth another visit when the money pays the next.
  if (levelAtCounter_ >= 0 && savedPaceLevel() != levelAtCounter_) levelAtCounter_ = -1;
}

bool StackConcern::Pickable(const PlayerStack& item, glm::vec2& at) const {
  if (item.Carrier() || !item.CanCollect() || !item.entity().ActiveInHierarchy()) return false;
  // Written before the remaining tests, so the caller may use it only when the result is true.
  at = Ground(item.transform().Position());
  const float ours = glm::distance(at_, at);
  for (const glm::vec2& rival : rivals_) {
    // A rival must be strictly nearer to rule the item out; at equal distance the user still goes
    // for it.
    if (glm::distance(rival, at) < ours) return false;
  }
  // Carried past the last tank with room, an item is only weight.
  for (const auto& tank : tanks_) {
    if (tank && TankRoom(*tank) > 0 && tank->transform().Position().z > at.y) return true;
  }
  return false;
}

void StackConcern::Offer(const DriveView& view, std::vector<WayCandidate>& ways) const {
  // This compares identities, not age, so Look has to run before every choice for the numbers to
  // be current.
  if (looked_ != &view.level || user_ != &view.user) return;
  // A way that ends where it starts stands for staying; IsStay recognises it in Weigh.
  if (holdWorth_ > 0) ways.push_back({view.at, 0.0f});
  if (room_ > 0) {
    for (const auto& item : items_) {
      glm::vec2 p;
      if (!item || !Pickable(*item, p)) continue;
      // The second test also limits the distance across: an item 10 ahead and 12 to the side is
      // about 15.6 away, so it gets no way of its own, though Weigh can still count it for a way
      // that passes it.
      if (InReach(view.at, p, 0.5f, kItemAhead) && glm::length(p - view.at) < kItemAhead) ways.push_back({p, 0.0f});
    }
  }
  if (carried_ > 0) {
    for (const auto& tank : tanks_) {
      // A tank already serving the user is left to holdWorth_, so the same delivery is not counted
      // twice.
      if (!tank || TankRoom(*tank) == 0 || tank->Occupant() == &view.user) continue;
      const glm::vec2 p = Ground(tank->transform().Position());
      if (InReach(view.at, p, kBeside, kTankAhead)) ways.push_back({p, 0.0f});
    }
  }
  for (const auto& counter : counters_) {
    if (!counter || !counter->Enabled() || levelAtCounter_ >= 0 || money_ < counter->Counter()) continue;
    const glm::vec2 p = Ground(counter->transform().Position());
    if (InReach(view.at, p, kBeside, kCounterAhead)) ways.push_back({p, 0.0f});
  }
}

void StackConcern::Weigh(const DriveView& view, std::span<WayCandidate> ways) const {
  if (looked_ != &view.level || user_ != &view.user) return;
  // Holding still is worth only what the tank or the counter still gives.
  for (WayCandidate& way : ways) {
    if (holdWorth_ > 0 && IsStay(way, view.at)) way.worth += holdWorth_;
  }
  if (room_ > 0) {
    std::vector<int>& picked = picked_;
    // One count per way, reset on each call. The buffer is shared by calls on this object, so two
    // must not run at once.
    picked.assign(ways.size(), 0);
    for (const auto& item : items_) {
      glm::vec2 p;
      if (!item || !Pickable(*item, p)) continue;
      if (!InReach(view.at, p, 0.5f, RacingDriver::kLaneAhead + kItemAhead)) continue;
      for (size_t i = 0; i < ways.size(); ++i) {
        if (DistanceToSegment(p, view.at, ways[i].to) < kItemNear) ++picked[i];
      }
    }
    // Items beyond the tower's room add nothing: passing 5 with room for 3 gives 2.5 * 3 = 7.5.
    for (size_t i = 0; i < ways.size(); ++i) ways[i].worth += kItemWorth * static_cast<float>(std::min(picked[i], room_));
  }
  if (carried_ > 0) {
    for (const auto& tank : tanks_) {
      if (!tank || TankRoom(*tank) == 0 || tank->Occupant() == &view.user) continue;
      if (!InReach(view.at, Ground(tank->transform().Position()), kBeside, kTankAhead)) continue;
      const GroundBox box = FootprintOf(tank->entity());
      const float worth = kDeliverWorth * static_cast<float>(std::min(carried_, TankRoom(*tank)));
      for (WayCandidate& way : ways) {
        // The way itself must meet the tank's footprint, with no margin and no run past its end,
        // unlike the hazard test.
        if (SegmentMeetsBox(view.at, way.to, box, 0.0f)) way.worth += worth;
      }
    }
  }
  for (const auto& counter : counters_) {
    // The same conditions as in Offer, so a counter offered as a way is also weighed. With 30 left
    // to pay, 29 in hand skips it and 30 is enough.
    if (!counter || !counter->Enabled() || levelAtCounter_ >= 0 || money_ < counter->Counter()) continue;
    if (!InReach(view.at, Ground(counter->transform().Position()), kBeside, kCounterAhead)) continue;
    const GroundBox box = FootprintOf(counter->entity());
    for (WayCandidate& way : ways) {
      if (SegmentMeetsBox(view.at, way.to, box, 0.0f)) way.worth += kCounterWorth;
    }
  }
}

}  // namespace app
