#pragma once
// What the built-in player knows of a level's track, read once when the level starts: where
// the finish line is, the footprints of the oil patches and walls to keep out of, the solid
// barriers no racer gets through (a row of walls across the road but for a gap), the coins
// and speed pads to pick up, and the rows of vehicle gates. Everything is held by reference,
// so a coin taken or a gate folded away shows at once; positions are read from the world when
// the level starts (the track does not move).
#include <vector>

#include <glm/glm.hpp>

#include "core/object.h"

class LevelInfo;
class GateGroup;
class ObstacleBase;
namespace engine {
class Entity;
}

namespace app {

// A rectangle on the ground (world x, z).
struct GroundBox {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  bool Contains(glm::vec2 p, float margin) const {
    return p.x > min.x - margin && p.x < max.x + margin && p.y > min.y - margin && p.y < max.y + margin;
  }
};

struct TrackHazard {
  engine::Ref<ObstacleBase> obstacle;
  GroundBox box;
};

struct TrackPickup {
  engine::Ref<engine::Entity> entity;  // gone from the track once inactive
  glm::vec2 at{0.0f};
  float worth = 1;  // coins and speed pads: how much a detour for it is worth
};

class TrackSight {
 public:
  // Reads the track of `level`'s scene; the same level again keeps what was read.
  void Look(const LevelInfo& level);
  bool Knows(const LevelInfo& level) const { return level_.Get() == &level; }

  float FinishZ() const { return finishZ_; }
  float FinishX() const { return finishX_; }
  // The road's half width around x = 0, from the walkable ground the racers spawn on.
  float HalfWidth() const { return halfWidth_; }
  const std::vector<TrackHazard>& Hazards() const { return hazards_; }
  // Footprints of the static solid colliders standing on the road.
  const std::vector<GroundBox>& Barriers() const { return barriers_; }
  const std::vector<TrackPickup>& Pickups() const { return pickups_; }
  // Gate rows along +z, nearest the start first.
  const std::vector<engine::Ref<GateGroup>>& Rows() const { return rows_; }
  float RowZ(size_t row) const { return rowZ_[row]; }

 private:
  engine::Ref<LevelInfo> level_;
  float finishZ_ = 0;
  float finishX_ = 0;
  float halfWidth_ = 6.5f;
  std::vector<TrackHazard> hazards_;
  std::vector<GroundBox> barriers_;
  std::vector<TrackPickup> pickups_;
  std::vector<engine::Ref<GateGroup>> rows_;
  std::vector<float> rowZ_;
};

// The footprint of an entity's box collider on the ground (axis-aligned; the track's pieces
// stand square to the road), or of the entity's position alone when it has none.
GroundBox FootprintOf(const engine::Entity& entity);

}  // namespace app
