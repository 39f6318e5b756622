#include "autoplay_concerns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/entity.h"
#include "game/collectables/collectable_car_piece.h"
#include "game/flow/level_info.h"
#include "game/racers/player_base.h"
#include "game/racers/player_collision_controller.h"
#include "game/rivals/player_spawner.h"
#include "game/track/gate_group.h"
#include "game/track/obstacle_base.h"
#include "game/track/vehicle_gate.h"
#include "game/vehicles/vehicle_mesh.h"
#include "game/vehicles/vehicle_mesh_controller.h"
#include "game/vehicles/vehicle_part_parent.h"
#include "game/vehicles/vehicle_progress_controller.h"
#include "physics/collider.h"

namespace app {
namespace {

// Still on its vehicle: shown, and not broken down.
bool Crashable(const Players::PlayerBase& racer) {
  if (!racer.entity().ActiveInHierarchy()) return false;
  if (racer.dieMesh && !racer.dieMesh->ActiveInHierarchy()) return false;
  const Players::PlayerCollisionController* collision = racer.PlayerCollisionController();
  return !collision || !collision->IsBusy;
}

bool Collectable(const Collectables::CollectableCarPiece& piece, const Players::PlayerBase& user) {
  // A piece of the user's own vehicle cannot be taken by it.
  return piece.CanCollect() && piece.entity().ActiveInHierarchy() && piece.PlayerBase.Get() != &user;
}

Players::VehicleFolder::VehicleType CurrentType(const Players::PlayerBase& racer) {
  const auto* vehicles = racer.VehicleMeshController();
  const auto* current = vehicles ? vehicles->CurrentVehicle() : nullptr;
  return current ? current->VehicleType() : Players::VehicleFolder::VehicleType::None;
}

// Within the road's edges, where the racer can reach it: a rival or a piece knocked off the road
// stays there, and a racer steering for it would press against the edge for good.
bool OnRoad(const DriveView& view, glm::vec2 p) {
  return std::abs(p.x) <= view.track.HalfWidth() + RacingDriver::kRoadEdgeRoom;
}

// How far a point lies outside a box along the axis it is furthest out on (0 inside): the box
// grown by less than this does not hold the point.
float RoomTo(const GroundBox& box, glm::vec2 p) {
  const float dx = std::max({box.min.x - p.x, 0.0f, p.x - box.max.x});
  const float dz = std::max({box.min.y - p.y, 0.0f, p.y - box.max.y});
  return std::max(dx, dz);
}

}  // namespace

void ProgressConcern::Weigh(const DriveView& view, std::span<WayCandidate> ways) const {
  for (WayCandidate& way : ways) {
    const glm::vec2 d = way.to - view.at;
    const float length = glm::length(d);
    float cost = length - std::max(d.y, 0.0f);
    if (d.y < 0) cost += kBackCost * -d.y;
    way.worth -= cost;
    if (hasLane_ && std::abs(way.to.x - laneX_) < 0.5f * RacingDriver::kLaneStep + 1e-3f &&
        d.y >= RacingDriver::kLaneAhead - 1e-3f) {
      way.worth += kKeepLaneWorth;
    }
  }
}

namespace {

// Where a way runs on to after its end: straight on along +z, unless it stays where it is.
glm::vec2 StraightOnFrom(const DriveView& view, const WayCandidate& way) {
  const bool stays = glm::length(way.to - view.at) < 1e-4f;
  return way.to + glm::vec2(0.0f, stays ? 0.0f : HazardConcern::kStraightOn);
}

// The ground every way and its run straight on covers.
struct WaysReach {
  glm::vec2 min, max;
};

// A point that is not a number reaches everywhere: nothing is left out for it.
WaysReach ReachOf(const DriveView& view, std::span<const WayCandidate> ways) {
  WaysReach r{view.at, view.at};
  bool finite = std::isfinite(view.at.x) && std::isfinite(view.at.y);
  for (const WayCandidate& way : ways) {
    const glm::vec2 on = StraightOnFrom(view, way);
    finite = finite && std::isfinite(on.x) && std::isfinite(on.y) && std::isfinite(way.to.x) && std::isfinite(way.to.y);
    r.min = glm::min(r.min, glm::min(way.to, on));
    r.max = glm::max(r.max, glm::max(way.to, on));
  }
  if (!finite) {
    r.min = glm::vec2(-std::numeric_limits<float>::infinity());
    r.max = glm::vec2(std::numeric_limits<float>::infinity());
  }
  return r;
}

// Whether `box`, grown by `margin` (or by anything less), lies wholly to one side of the reach
// along some axis, so that no segment within the reach meets it: SegmentMeetsBox is then false
// for every way, as its own arithmetic finds, so leaving the box out changes no choice. A box
// with its corners swapped is never left out.
bool OutOfReach(const GroundBox& box, float margin, const WaysReach& reach) {
  for (int axis = 0; axis < 2; ++axis) {
    if (!(box.min[axis] <= box.max[axis])) return false;
  }
  const glm::vec2 lo = box.min - glm::vec2(margin), hi = box.max + glm::vec2(margin);
  for (int axis = 0; axis < 2; ++axis) {
    if (hi[axis] < reach.min[axis] || lo[axis] > reach.max[axis]) return true;
  }
  return false;
}

}  // namespace

// Box by box, each tested against every way: a way's worth takes the same costs in the same
// order as a way-by-way walk would give it, and the many boxes far from every way (a long
// track's oil and walls) are passed over with one test each.
void HazardConcern::Weigh(const DriveView& view, std::span<WayCandidate> ways) const {
  const WaysReach reach = ReachOf(view, ways);
  for (const TrackHazard& hazard : view.track.Hazards()) {
    if (OutOfReach(hazard.box, kMargin, reach)) continue;
    const ObstacleBase* obstacle = hazard.obstacle.Get();
    if (!obstacle || !obstacle->entity().ActiveInHierarchy()) continue;
    // Already inside: leaving is what matters, not the way out.
    if (hazard.box.Contains(view.at, 0.0f)) continue;
    // Already within the margin (right before a wall), the margin shrinks to the room left, so
    // a way that comes no closer (a step along the wall, toward its end) is the way round.
    const float near = std::min(kMargin, std::max(0.0f, RoomTo(hazard.box, view.at) - 0.01f));
    for (WayCandidate& way : ways) {
      if (SegmentMeetsBox(view.at, way.to, hazard.box, near) ||
          SegmentMeetsBox(way.to, StraightOnFrom(view, way), hazard.box, kMargin)) {
        way.worth -= kHazardCost;
      }
    }
  }
  for (const GroundBox& barrier : view.track.Barriers()) {
    if (OutOfReach(barrier, kMargin, reach)) continue;
    const float near = std::min(kMargin, std::max(0.0f, RoomTo(barrier, view.at) - 0.01f));
    for (WayCandidate& way : ways) {
      if (SegmentMeetsBox(view.at, way.to, barrier, near) ||
          SegmentMeetsBox(way.to, StraightOnFrom(view, way), barrier, kMargin)) {
        way.worth -= kBarrierCost;
      }
    }
  }
}

void GateConcern::Weigh(const DriveView& view, std::span<WayCandidate> ways) const {
  const TrackSight& track = view.track;
  const GateGroup* row = nullptr;
  float rowZ = 0;
  for (size_t i = 0; i < track.Rows().size(); ++i) {
    const GateGroup* g = track.Rows()[i].Get();
    if (!g || track.RowZ(i) < view.at.y - 0.5f || g->IsPlayerOnList(&view.user)) continue;
    row = g;
    rowZ = track.RowZ(i);
    break;
  }
  if (!row || rowZ - view.at.y > kHorizon) return;
  const auto current = CurrentType(view.user);
  // A switch restarts the bar: a gate k steps up gains k steps less the share of one already
  // filled, so one step up is hardly worth a detour once the bar is nearly full.
  const auto* progress = view.user.VehicleProgressController();
  const float filled = progress ? std::clamp(progress->Fraction(), 0.0f, 1.0f) : 0.0f;
  // A gate's span across the track and its worth depend on the gate alone: worked out once
  // for all the ways (for a row of up to 16 gates), not once a way.
  struct GateSpan {
    bool open = false;
    float minX = 0, maxX = 0, worth = 0;
  };
  auto spanOf = [&](const engine::Ref<VehicleGate>& ref) {
    GateSpan span;
    const VehicleGate* gate = ref.Get();
    if (!gate || !gate->entity().ActiveInHierarchy() || gate->IsBusy()) return span;
    const auto* collider = gate->entity().FindComponent<engine::Collider>();
    if (collider && !collider->Enabled()) return span;
    const GroundBox box = FootprintOf(gate->entity());
    span = {true, box.min.x, box.max.x, 0.0f};
    if (!gate->isEmptyGate && gate->vehicleType != current) {
      const int step = VehicleRank(view.user, gate->vehicleType) - view.vehicleRank;
      span.worth = step > 0 ? kBetterWorth * (static_cast<float>(step) - filled) : kWorseCost * static_cast<float>(step);
    }
    return span;
  };
  const auto& gates = row->Gates();
  std::array<GateSpan, 16> spans;
  const bool once = gates.size() <= spans.size();
  for (size_t i = 0; once && i < gates.size(); ++i) spans[i] = spanOf(gates[i]);
  for (WayCandidate& way : ways) {
    // Where the way crosses the row: on the line, or straight on after its end.
    float x = way.to.x;
    if (way.to.y > rowZ && way.to.y > view.at.y) {
      const float t = (rowZ - view.at.y) / (way.to.y - view.at.y);
      x = view.at.x + t * (way.to.x - view.at.x);
    }
    bool met = false;
    float worst = 0;
    for (size_t i = 0; i < gates.size(); ++i) {
      const GateSpan gate = once ? spans[i] : spanOf(gates[i]);
      if (!gate.open || x + kBodyHalfWidth < gate.minX || x - kBodyHalfWidth > gate.maxX) continue;
      // Touching two gates, either may be the one taken: count the worse.
      worst = met ? std::min(worst, gate.worth) : gate.worth;
      met = true;
    }
    way.worth += worst;
  }
}

void PickupConcern::Weigh(const DriveView& view, std::span<WayCandidate> ways) const {
  for (const TrackPickup& pickup : view.track.Pickups()) {
    const float ahead = pickup.at.y - view.at.y;
    if (ahead < -0.5f || ahead > RacingDriver::kLaneAhead + 2.0f) continue;
    const engine::Entity* e = pickup.entity.Get();
    if (!e || !e->ActiveInHierarchy()) continue;
    for (WayCandidate& way : ways) {
      if (DistanceToSegment(pickup.at, view.at, way.to) < kReach) way.worth += kWorthScale * pickup.worth;
    }
  }
}

void PieceConcern::Offer(const DriveView& view, std::vector<WayCandidate>& ways) const {
  for (const auto& ref : view.level.PiecesOutOfPool()) {
    const Collectables::CollectableCarPiece* piece = ref.Get();
    if (!piece || !Collectable(*piece, view.user)) continue;
    const glm::vec2 p = Ground(piece->transform().Position());
    if (glm::length(p - view.at) < RacingDriver::kPieceReach && OnRoad(view, p)) ways.push_back({p, 0.0f});
  }
}

void PieceConcern::Weigh(const DriveView& view, std::span<WayCandidate> ways) const {
  for (const auto& ref : view.level.PiecesOutOfPool()) {
    const Collectables::CollectableCarPiece* piece = ref.Get();
    if (!piece || !Collectable(*piece, view.user)) continue;
    const glm::vec2 p = Ground(piece->transform().Position());
    if (glm::length(p - view.at) > RacingDriver::kPieceReach + RacingDriver::kLaneAhead || !OnRoad(view, p)) continue;
    for (WayCandidate& way : ways) {
      if (DistanceToSegment(p, view.at, way.to) < kNearWay) way.worth += kPieceWorth;
    }
  }
}

int HitsLeft(const Players::PlayerBase& racer) {
  const auto* vehicles = racer.VehicleMeshController();
  const auto* current = vehicles ? vehicles->CurrentVehicle() : nullptr;
  const auto* parts = current ? current->PartParent() : nullptr;
  return parts ? parts->maxCollisionCount - parts->CurrentCollisionCount() : 0;
}

void RivalConcern::Offer(const DriveView& view, std::vector<WayCandidate>& ways) const {
  if (!view.level.PlayerSpawner || HitsLeft(view.user) < kSpareHits) return;
  for (const Players::PlayerBase* racer : view.level.PlayerSpawner->SpawnedPlayers()) {
    if (!racer || racer == &view.user || !Crashable(*racer)) continue;
    const glm::vec2 p = Ground(racer->transform().Position());
    if (glm::length(p - view.at) < RacingDriver::kRivalReach && p.y - view.at.y > -kBehind && OnRoad(view, p)) {
      ways.push_back({p + glm::vec2(0.0f, kLead), 0.0f});
    }
  }
}

void RivalConcern::Weigh(const DriveView& view, std::span<WayCandidate> ways) const {
  if (!view.level.PlayerSpawner) return;
  const int hitsLeft = HitsLeft(view.user);
  const bool ramming = hitsLeft >= kSpareHits;
  if (!ramming && hitsLeft > kWaryHits) return;
  for (const Players::PlayerBase* racer : view.level.PlayerSpawner->SpawnedPlayers()) {
    if (!racer || racer == &view.user || !Crashable(*racer)) continue;
    const glm::vec2 p = Ground(racer->transform().Position());
    const float away = glm::length(p - view.at);
    if (ramming) {
      if (away > RacingDriver::kRivalReach || p.y - view.at.y < -kBehind || !OnRoad(view, p)) continue;
      for (WayCandidate& way : ways) {
        if (glm::length(way.to - (p + glm::vec2(0.0f, kLead))) < kNearWay) way.worth += kCrashWorth;
      }
    } else {
      if (away > RacingDriver::kLaneAhead) continue;
      for (WayCandidate& way : ways) {
        if (DistanceToSegment(p, view.at, way.to) < kAvoidWidth) way.worth -= kAvoidCost;
      }
    }
  }
}

}  // namespace app
