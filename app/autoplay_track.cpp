/*
 * Turns a level's scene into flat lists of ground points and rectangles in world x, z. Look walks
 * the roots of the level's scene, collects components by type, then reduces hazards, barriers and
 * the road through FootprintOf and keeps pickups as points. A second call with the same level
 * returns at once, so positions stay as first read while the stored references still follow their
 * objects.
 */
#include "autoplay_track.h"

#include <algorithm>
#include <numeric>

#include "core/entity.h"
#include "core/world.h"
#include "game/collectables/currency.h"
#include "game/collectables/speed_collectable.h"
#include "game/flow/level_info.h"
#include "game/track/finish_trigger.h"
#include "game/track/gate_group.h"
#include "game/track/gate_parent.h"
#include "game/track/obstacle_base.h"
#include "physics/shape_colliders.h"

namespace app {
namespace {

// A coin is worth a small detour, a speed pad a little more (it makes the racer faster).
constexpr float kCoinWorth = 1.0f;
constexpr float kPadWorth = 2.0f;
// A solid collider whose top stands higher than this above the road blocks a racer.
constexpr float kBarrierHeight = 0.3f;

}  // namespace

GroundBox FootprintOf(const engine::Entity& entity) {
  const glm::vec3 at = entity.transform().Position();
  const auto* box = entity.FindComponent<engine::BoxCollider>();
  // Without a box the result has zero size: Contains with margin 0.5 still accepts points within
  // 0.5 on each axis, with margin 0 none.
  if (!box) return {{at.x, at.z}, {at.x, at.z}};
  // A mirrored (negative) scale would otherwise make `half` negative and swap min and max.
  const glm::vec3 scale = glm::abs(entity.transform().LossyScale());
  const glm::vec3 centre = entity.transform().TransformPoint(box->center);
  const glm::vec2 half = 0.5f * glm::vec2(box->size.x * scale.x, box->size.z * scale.z);
  return {glm::vec2(centre.x, centre.z) - half, glm::vec2(centre.x, centre.z) + half};
}

void TrackSight::Look(const LevelInfo& level) {
  if (Knows(level)) return;
  level_ = const_cast<LevelInfo*>(&level);
  hazards_.clear();
  barriers_.clear();
  pickups_.clear();
  rows_.clear();
  rowZ_.clear();
  finishZ_ = 0;
  finishX_ = 0;
  // Stays in force when the scene has no walkable ground.
  halfWidth_ = 6.5f;

  const engine::World& world = level.world();
  const std::vector<engine::Entity*>& roots = world.Roots(level.entity().Scene());
  std::vector<ObstacleBase*> obstacles;
  std::vector<Collectables::Currency*> coins;
  std::vector<Collectables::SpeedCollectable*> pads;
  std::vector<engine::BoxCollider*> grounds;
  FinishTrigger* finish = nullptr;
  for (engine::Entity* root : roots) {
    root->FindComponentsInDescendants(obstacles);
    root->FindComponentsInDescendants(coins);
    root->FindComponentsInDescendants(pads);
    root->FindComponentsInDescendants(grounds);
    if (!finish) finish = root->FindComponentInDescendants<FinishTrigger>();
  }
  for (ObstacleBase* o : obstacles) hazards_.push_back({o, FootprintOf(o->entity())});
  for (auto* c : coins) {
    const glm::vec3 p = c->transform().Position();
    pickups_.push_back({&c->entity(), {p.x, p.z}, kCoinWorth});
  }
  for (auto* s : pads) {
    const glm::vec3 p = s->transform().Position();
    // Pads that add no speed, or take some away, are not worth a detour.
    if (s->speedToAdd > 0) pickups_.push_back({&s->entity(), {p.x, p.z}, kPadWorth});
  }
  if (finish) {
    const glm::vec3 p = finish->transform().Position();
    finishZ_ = p.z;
    finishX_ = p.x;
  }
  // Barriers: solid, fixed (no rigid body), standing up from the road rather than under it.
  for (const engine::BoxCollider* b : grounds) {
    if (b->walkable || b->isTrigger || b->AttachedRigidBody()) continue;
    const engine::Transform& t = b->entity().transform();
    // Middle of the box's top face in world space: an unscaled box 1 high centred at y = 0 gives
    // 0.5 and counts as a barrier, a slab with its top at 0 does not.
    const glm::vec3 top = t.TransformPoint(b->center + glm::vec3(0.0f, 0.5f * b->size.y, 0.0f));
    if (top.y > kBarrierHeight) barriers_.push_back(FootprintOf(b->entity()));
  }
  // The road: the longest walkable ground; a racer keeps its body (about 1 wide) on it.
  float longest = 0;
  for (const engine::BoxCollider* g : grounds) {
    if (!g->walkable || g->isTrigger) continue;
    const GroundBox box = FootprintOf(g->entity());
    // Length is the z extent; on a tie the first ground found wins.
    if (box.max.y - box.min.y <= longest) continue;
    longest = box.max.y - box.min.y;
    // A road 15 wide gives 7.5 - 1 = 6.5; one narrower than 4 is held at 1.
    halfWidth_ = std::max(1.0f, 0.5f * (box.max.x - box.min.x) - 1.0f);
  }
  if (const GateParent* gates = level.gateParent.Get()) {
    std::vector<std::pair<float, engine::Ref<GateGroup>>> rows;
    for (const engine::Ref<GateGroup>& row : gates->GateGroups()) {
      if (const GateGroup* g = row.Get()) rows.emplace_back(g->transform().Position().z, row);
    }
    // Rows at the same z keep the gate parent's order.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [z, row] : rows) {
      // Both lists grow together, so RowZ(i) belongs to Rows()[i].
      rows_.push_back(row);
      rowZ_.push_back(z);
    }
  }
}

}  // namespace app
