#pragma once
// A navigation agent: moves its entity along a path on the navigation mesh towards its
// destination every frame while enabled, at up to `speed` units per second, speeding up and
// slowing down by `acceleration`, turning at up to `angularSpeed` degrees per second, keeping
// `radius` from other agents, and stopping within `stoppingDistance` of the destination.
// A disabled agent leaves its entity alone and forgets its destination; enabled again, it
// starts from where the entity stands. A destination it cannot reach is kept: the agent goes
// as near as the mesh allows and keeps trying, never through walls.
#include <optional>

#include <glm/glm.hpp>

#include "core/component.h"
#include "core/component_type.h"
#include "core/fields.h"

namespace engine {

class NavigationAgent final : public Component {
 public:
  // The crowd looks ahead in proportion to speed and radius: beyond these its search ranges
  // stop being cell counts it can hold.
  static constexpr double kMaxSpeed = 1000;
  static constexpr double kMaxAcceleration = 10000;
  static constexpr double kMaxSize = 100;  // radius, height

  ~NavigationAgent() override;

  // Designer fields.
  float speed = 3.5f;
  float acceleration = 8.0f;
  float angularSpeed = 120.0f;  // degrees per second
  float radius = 0.5f;
  float height = 2.0f;
  float stoppingDistance = 0.0f;

  static void DeclareFields(FieldList<NavigationAgent>& f) {
    f.Add("speed", &NavigationAgent::speed, 3.5f).Within(0, kMaxSpeed);
    f.Add("acceleration", &NavigationAgent::acceleration, 8.0f).Within(0, kMaxAcceleration);
    f.Add("angularSpeed", &NavigationAgent::angularSpeed, 120.0f).AtLeast(0);
    f.Add("radius", &NavigationAgent::radius, 0.5f).MoreThan(0).AtMost(kMaxSize);
    f.Add("height", &NavigationAgent::height, 2.0f).MoreThan(0).AtMost(kMaxSize);
    f.Add("stoppingDistance", &NavigationAgent::stoppingDistance, 0.0f).AtLeast(0);
  }

  void SetDestination(const glm::vec3& destination);
  std::optional<glm::vec3> Destination() const { return destination_; }
  void ClearDestination();
  // Takes effect at once (the rivals' pace changes with every pickup); the crowd moves the agent
  // at no more than kMaxSpeed.
  void SetSpeed(float unitsPerSecond);

  // On the mesh and moving under the crowd's control.
  bool IsOnMesh() const { return crowdIndex_ >= 0; }
  // Stopped within the stopping distance of its destination.
  bool HasArrived() const { return arrived_; }
  // The last path found ends short of the destination.
  bool PathIsPartial() const { return partial_ || crowdPartial_; }
  glm::vec3 Velocity() const { return velocity_; }
  // Distance left along the path, when the path reaches the destination.
  std::optional<float> RemainingDistance() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class NavigationWorld;
  std::optional<glm::vec3> destination_;
  int crowdIndex_ = -1;
  bool targetPending_ = false;  // the destination still has to be handed to the crowd
  float retryIn_ = 0;           // seconds until an unplaceable destination is tried again
  bool arrived_ = false;
  bool partial_ = false;        // the nearest point of the mesh is not the destination
  bool crowdPartial_ = false;   // the path does not reach that point
  bool attached_ = false;
  glm::vec3 velocity_{0.0f};
  glm::vec3 lastPosition_{0.0f};  // where the agent last put its entity
  float appliedSpeed_ = -1, appliedAcceleration_ = -1, appliedRadius_ = -1, appliedHeight_ = -1;
};

}  // namespace engine
