#pragma once
// Where the built-in player drives its racer, decided each frame from what a player sees: the
// road ahead, its gates, oil and walls, coins, speed pads, the car pieces other racers threw
// and the rivals around.
//
// The driver weighs a few ways and takes the best: lanes across the road a little ahead (the
// racer runs toward the finish along +z), steps straight across it right before a barrier, and
// straight lines to each piece and rival near
// enough to go for. Each concern adds what it thinks of every way: progress toward the
// finish, keeping out of oil and walls, the gate a way runs through (a better vehicle of the
// chain is worth a lot, a worse one costs more), coins and pads on the way, the piece or rival
// a way leads to. Further concerns can be added from outside (AddConcern), so the built-in
// player learns about new things on the track without this file changing.
//
// The choice depends only on the world's state and the last choice (a lane once taken is kept
// unless another is clearly better), so a seeded headless run repeats it exactly; ties go to
// the first way in the level's own order.
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "autoplay_track.h"
#include "game/vehicles/vehicle_type.h"

class LevelInfo;
namespace Players {
class PlayerBase;
}

namespace app {

// What every concern may read about the moment of the choice.
struct DriveView {
  const LevelInfo& level;
  const Players::PlayerBase& user;
  const TrackSight& track;
  glm::vec2 at;  // the user's racer on the ground (world x, z)
  int vehicleRank;  // place of its vehicle in the evolution chain, higher is better
};

// A way the racer could take: a straight line from where it is to `to`.
struct WayCandidate {
  glm::vec2 to{0.0f};
  float worth = 0;
};

class WayConcern {
 public:
  virtual ~WayConcern() = default;
  // Adds to each way's worth what this concern makes of it; may also offer ways of its own.
  virtual void Offer(const DriveView&, std::vector<WayCandidate>&) const {}
  virtual void Weigh(const DriveView& view, std::span<WayCandidate> ways) const = 0;
};

class RacingDriver {
 public:
  RacingDriver();
  ~RacingDriver();

  // The way to go on the ground (world x, z), not normalised; zero: stay.
  glm::vec2 Choose(const LevelInfo& level, const Players::PlayerBase& user);
  // A concern from outside, weighed after the built-in ones; it must outlive the driver's use.
  void AddConcern(const WayConcern& concern) { concerns_.push_back(&concern); }

  // How far ahead the lanes reach, and how far the racer looks for pieces and rivals.
  static constexpr float kLaneAhead = 10.0f;
  static constexpr float kSideStepReach = 2.0f;  // a barrier this close ahead: steps across are offered
  static constexpr float kLaneStep = 0.5f;
  static constexpr float kPieceReach = 9.0f;
  static constexpr float kRivalReach = 6.0f;
  // The lanes keep the racer's body this far inside the road's edge; what lies beyond the edge
  // is out of reach.
  static constexpr float kRoadEdgeRoom = 1.0f;

 private:
  TrackSight track_;
  std::vector<const WayConcern*> concerns_;
  std::vector<WayCandidate> ways_;
  float laneX_ = 0;  // the lane last taken
  bool hasLane_ = false;
};

// Place of a vehicle type in the user's evolution chain: the number of evolutions it is past
// the chain's first vehicle; -1 for a type not in the chain.
int VehicleRank(const Players::PlayerBase& racer, Players::VehicleFolder::VehicleType type);

// A world position on the ground (world x, z).
inline glm::vec2 Ground(const glm::vec3& p) { return {p.x, p.z}; }

// Distance from `p` to the nearest point of the segment from `a` to `b`.
float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b);

// Whether the straight line from `from` to `to` passes through `box` grown by `margin`.
bool SegmentMeetsBox(glm::vec2 from, glm::vec2 to, const GroundBox& box, float margin);

}  // namespace app
