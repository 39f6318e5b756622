#pragma once
// The built-in player's errands with stacks, weighed with the race (racing_driver.h): stack
// items near a way are worth picking up while the tower has room and a tank with room lies
// further on; a tank with room is worth driving into while the racer carries items, and once
// it takes them, staying still inside is worth what is left to give; the pace counter is worth
// driving into when the saved money pays what is left of the step, and staying on it while it
// ticks. Every way still costs what the other concerns make of it (oil, walls, a worse gate), so
// an errand is run only when it pays; an item a rival will reach first is not worth the try. Each item, tank and counter near enough is also a way of
// its own. Everything is read from the world; ties go to the level's own order.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "core/object.h"
#include "racing_driver.h"

namespace Collectables::Stack {
class PlayerStack;
class PlayerStackTaker;
class PaceUpgradeCounter;
}  // namespace Collectables::Stack

namespace app {

class StackConcern final : public WayConcern {
 public:
  static constexpr float kItemWorth = 2.5f;     // per item a way picks up
  static constexpr float kItemNear = 1.0f;      // an item this close to a way is picked up
  static constexpr float kItemAhead = 14.0f;    // items offered as ways of their own
  static constexpr float kDeliverWorth = 4.0f;  // per carried item a tank will take
  static constexpr float kTankAhead = 30.0f;    // tanks further on do not count yet
  static constexpr float kCounterWorth = 25.0f;  // a pace step stays for good
  static constexpr float kCounterAhead = 40.0f;

  StackConcern() {
    picked_.reserve(64);  // as many ways as the driver makes room for
    rivals_.reserve(64);
  }
  static constexpr float kBeside = 2.0f;  // a tank or counter this far behind still counts

  // Reads the moment before the driver chooses: the level's stacks (found once a level), the
  // tower, the money and whether a tank or the counter is serving the user.
  void Look(const LevelInfo& level, const Players::PlayerBase& user);
  void Offer(const DriveView& view, std::vector<WayCandidate>& ways) const override;
  void Weigh(const DriveView& view, std::span<WayCandidate> ways) const override;

 private:
  void Survey(const LevelInfo& level);
  // The item's ground position when it lies free to be picked up, no rival with room is nearer
  // to it (that one would take it first) and a tank with room is further on; false otherwise.
  bool Pickable(const Collectables::Stack::PlayerStack& item, glm::vec2& at) const;

  const LevelInfo* surveyed_ = nullptr;
  std::vector<engine::Ref<Collectables::Stack::PlayerStack>> items_;
  std::vector<engine::Ref<Collectables::Stack::PlayerStackTaker>> tanks_;
  std::vector<engine::Ref<Collectables::Stack::PaceUpgradeCounter>> counters_;
  int levelAtCounter_ = -1;  // steps bought when it drove onto the counter; -1: not there
  // The saved pace level as last read, kept while the store has not changed: asked every frame
  // while a counter ticks, and each read is a query of the store.
  int keptPaceLevel_ = 0;
  uint64_t paceReadAt_ = ~uint64_t{0};
  const void* paceReadFrom_ = nullptr;  // the save manager it came from

  // The moment, as Look read it.
  const LevelInfo* looked_ = nullptr;
  const Players::PlayerBase* user_ = nullptr;
  int carried_ = 0;
  int room_ = 0;  // items the tower can still take
  int money_ = 0;
  glm::vec2 at_{0.0f};
  std::vector<glm::vec2> rivals_;  // rivals whose towers have room
  mutable std::vector<int> picked_;  // Weigh's count of items a way passes, kept for its room
  float holdWorth_ = 0;  // > 0: a tank or the counter is serving the user, staying is worth this
};

}  // namespace app
