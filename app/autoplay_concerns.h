#pragma once
// The built-in player's own concerns on the track (see racing_driver.h for how ways are
// weighed). Worths are in one currency, units of road: a way costs the distance it loses
// against running straight along +z, and what it gains is set against that.
#include "racing_driver.h"

namespace app {

// Running toward the finish: a way costs what it runs beyond its gain along +z (a way across
// or back costs its whole length, and more); the lane last taken is kept unless another is
// clearly better.
class ProgressConcern final : public WayConcern {
 public:
  static constexpr float kBackCost = 2.0f;  // per unit run back down the track
  static constexpr float kKeepLaneWorth = 0.6f;
  explicit ProgressConcern(const float& laneX, const bool& hasLane) : laneX_(laneX), hasLane_(hasLane) {}
  void Weigh(const DriveView& view, std::span<WayCandidate> ways) const override;

 private:
  const float& laneX_;
  const bool& hasLane_;
};

// Oil slows and spins, a wall slows: a way through one (or straight on after it) costs more
// than any detour. A barrier stops the racer for good, so a way into one costs more than any
// hazard.
class HazardConcern final : public WayConcern {
 public:
  static constexpr float kHazardCost = 30.0f;
  static constexpr float kBarrierCost = 200.0f;
  static constexpr float kMargin = 0.8f;  // half the racer's body and a little room
  static constexpr float kStraightOn = 8.0f;
  void Weigh(const DriveView& view, std::span<WayCandidate> ways) const override;
};

// The next gate row the racer has not passed yet: the gate a way runs into (where the line,
// held straight after its end, crosses the row) gives its vehicle. A better vehicle is worth
// much (less the share of the bar it throws away), a worse one costs more; an empty, closed or
// same-vehicle gate changes nothing.
class GateConcern final : public WayConcern {
 public:
  static constexpr float kBetterWorth = 9.0f;   // per step up the chain
  static constexpr float kWorseCost = 40.0f;    // per step down
  static constexpr float kHorizon = 30.0f;      // rows further ahead do not count yet
  static constexpr float kBodyHalfWidth = 1.0f;
  void Weigh(const DriveView& view, std::span<WayCandidate> ways) const override;
};

// Coins and speed pads within reach of a way, ahead of the racer.
class PickupConcern final : public WayConcern {
 public:
  static constexpr float kReach = 1.0f;
  static constexpr float kWorthScale = 1.5f;
  void Weigh(const DriveView& view, std::span<WayCandidate> ways) const override;
};

// Car pieces other racers threw: each near one is a way of its own (a piece is a step toward
// the next vehicle), and pieces close to any way add to it.
class PieceConcern final : public WayConcern {
 public:
  static constexpr float kPieceWorth = 3.0f;
  static constexpr float kNearWay = 1.2f;
  void Offer(const DriveView& view, std::vector<WayCandidate>& ways) const override;
  void Weigh(const DriveView& view, std::span<WayCandidate> ways) const override;
};

// Rivals. A crash costs both racers a hit, and the pieces thrown go to whoever is nearest, so
// ramming one is worth it only while the user's vehicle has hits to spare: then a rival close by
// and not far behind is a way of its own, aimed a little up the road from it (it runs on), and
// worth a detour of a few units (its pieces are a good part of a bar). One hit from breaking
// down, ways that pass close to a rival cost; in between, rivals are neither sought nor shunned.
class RivalConcern final : public WayConcern {
 public:
  static constexpr float kCrashWorth = 8.0f;
  static constexpr float kLead = 2.0f;  // rivals run on: aim this far ahead of one along the road
  static constexpr float kBehind = 3.0f;  // how far behind a rival may be and still be chased
  static constexpr float kNearWay = 1.0f;
  static constexpr int kSpareHits = 3;     // hits left on the user's vehicle to go ramming
  static constexpr int kWaryHits = 1;      // hits left at which it keeps clear of rivals
  static constexpr float kAvoidCost = 12.0f;
  static constexpr float kAvoidWidth = 1.8f;
  void Offer(const DriveView& view, std::vector<WayCandidate>& ways) const override;
  void Weigh(const DriveView& view, std::span<WayCandidate> ways) const override;
};

// Hits the user's vehicle can still take before it breaks down.
int HitsLeft(const Players::PlayerBase& racer);

}  // namespace app
