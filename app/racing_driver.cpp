#include "racing_driver.h"

#include <algorithm>
#include <cmath>

#include "autoplay_concerns.h"
#include "core/entity.h"
#include "game/flow/level_info.h"
#include "game/racers/player_base.h"
#include "game/vehicles/vehicle_mesh.h"
#include "game/vehicles/vehicle_mesh_controller.h"
#include "game/vehicles/vehicle_progress_controller.h"

namespace app {
namespace {

// The built-in concerns, shared by every driver (they keep no state of their own but the
// driver's last lane, which they read through the driver).
struct BuiltIn {
  explicit BuiltIn(const float& laneX, const bool& hasLane) : progress(laneX, hasLane) {}
  ProgressConcern progress;
  HazardConcern hazards;
  GateConcern gates;
  PickupConcern pickups;
  PieceConcern pieces;
  RivalConcern rivals;
};

}  // namespace

int VehicleRank(const Players::PlayerBase& racer, Players::VehicleFolder::VehicleType type) {
  using Players::VehicleFolder::VehicleType;
  const auto* progress = racer.VehicleProgressController();
  const auto* chain = progress ? progress->vehicleProgressAttribute.Get() : nullptr;
  if (!chain || type == VehicleType::None || !chain->Find(type)) return -1;
  // Steps back to the chain's first vehicle; a loop in the data stops at the record count.
  int rank = 0;
  VehicleType at = type;
  const int limit = static_cast<int>(chain->vehicleProgressStructs.size());
  while (rank < limit) {
    const auto& records = chain->vehicleProgressStructs;
    auto before = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.nextVehicleType == at; });
    if (before == records.end()) break;
    at = before->vehicleType;
    ++rank;
  }
  return rank;
}

float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 1e-8f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(a + t * ab - p);
}

bool SegmentMeetsBox(glm::vec2 from, glm::vec2 to, const GroundBox& box, float margin) {
  // Slabs along x and z: the part of the segment inside each, then whether they overlap.
  const glm::vec2 lo = box.min - glm::vec2(margin), hi = box.max + glm::vec2(margin);
  const glm::vec2 d = to - from;
  float t0 = 0, t1 = 1;
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(d[axis]) < 1e-8f) {
      if (from[axis] <= lo[axis] || from[axis] >= hi[axis]) return false;
      continue;
    }
    float a = (lo[axis] - from[axis]) / d[axis], b = (hi[axis] - from[axis]) / d[axis];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    if (t0 >= t1) return false;
  }
  return true;
}

RacingDriver::RacingDriver() { ways_.reserve(64); }
RacingDriver::~RacingDriver() = default;

glm::vec2 RacingDriver::Choose(const LevelInfo& level, const Players::PlayerBase& user) {
  static_assert(kLaneStep > 0);
  if (!track_.Knows(level)) {
    track_.Look(level);
    hasLane_ = false;
  }
  const glm::vec3 p = user.transform().Position();
  const auto* vehicles = user.VehicleMeshController();
  const auto* current = vehicles ? vehicles->CurrentVehicle() : nullptr;
  const DriveView view{level, user, track_, {p.x, p.z},
                       current ? VehicleRank(user, current->VehicleType()) : -1};
  // Past the finish line there is nothing left to steer for.
  if (track_.FinishZ() > 0 && view.at.y > track_.FinishZ() + 1.0f) return {0.0f, 0.0f};

  ways_.clear();
  const float half = track_.HalfWidth();
  const int lanes = static_cast<int>(std::floor(2.0f * half / kLaneStep)) + 1;
  for (int i = 0; i < lanes; ++i) ways_.push_back({{-half + kLaneStep * static_cast<float>(i), view.at.y + kLaneAhead}, 0.0f});
  const size_t laneCount = ways_.size();
  // Right before a barrier, every lane ahead runs into it: steps straight across the road
  // (along the barrier) reach its gap.
  const bool barrierAhead = std::any_of(track_.Barriers().begin(), track_.Barriers().end(), [&](const GroundBox& b) {
    const float ahead = b.min.y - view.at.y;
    return ahead > -0.5f && ahead < kSideStepReach && view.at.x > b.min.x - 1.0f && view.at.x < b.max.x + 1.0f;
  });
  for (int i = 0; barrierAhead && i < lanes; ++i) {
    // A step shorter than a lane's width gets the racer nowhere.
    const float x = -half + kLaneStep * static_cast<float>(i);
    if (std::abs(x - view.at.x) >= kLaneStep) ways_.push_back({{x, view.at.y}, 0.0f});
  }

  const BuiltIn own(laneX_, hasLane_);
  const WayConcern* builtIn[] = {&own.progress, &own.hazards, &own.gates, &own.pickups, &own.pieces, &own.rivals};
  for (const WayConcern* c : builtIn) c->Offer(view, ways_);
  for (const WayConcern* c : concerns_) c->Offer(view, ways_);
  for (const WayConcern* c : builtIn) c->Weigh(view, ways_);
  for (const WayConcern* c : concerns_) c->Weigh(view, ways_);

  size_t best = 0;
  for (size_t i = 1; i < ways_.size(); ++i) {
    if (ways_[i].worth > ways_[best].worth) best = i;
  }
  if (best < laneCount) {
    laneX_ = ways_[best].to.x;
    hasLane_ = true;
  } else {
    hasLane_ = false;  // chasing: the lane is chosen afresh afterwards
  }
  return ways_[best].to - view.at;
}

}  // namespace app
