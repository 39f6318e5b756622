#pragma once
// A rigid body: moves its entity by simulation (dynamic) or follows its entity's transform
// (kinematic). The colliders of its entity and of descendants without a nearer body make up its
// shape. Velocities are world-space; angular velocity is in radians per second. Forces and
// impulses act at the centre of mass:
//   AddImpulse / AddImpulseTorque   change the velocity at once (1 kg, impulse 5 -> +5 units/s);
//   AddForce / AddTorque            act over the next physics step only (then they are cleared).
// A kinematic body ignores forces and impulses; turning a body dynamic starts it at rest.
#include <glm/glm.hpp>

#include "core/component.h"
#include "core/component_type.h"
#include "core/fields.h"

namespace engine {

struct BodyState;

class RigidBody final : public Component {
 public:
  ~RigidBody() override;

  // Designer fields.
  float mass = 1.0f;
  float drag = 0.0f;          // linear: velocity *= 1 / (1 + drag * dt) each step
  float angularDrag = 0.05f;  // the same for angular velocity
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotationX = false;  // world axes
  bool freezeRotationY = false;
  bool freezeRotationZ = false;

  static void DeclareFields(FieldList<RigidBody>& f) {
    f.Add("mass", &RigidBody::mass, 1.0f);
    f.Add("drag", &RigidBody::drag, 0.0f);
    f.Add("angularDrag", &RigidBody::angularDrag, 0.05f);
    f.Add("useGravity", &RigidBody::useGravity, true);
    f.Add("isKinematic", &RigidBody::isKinematic, false);
    f.Add("freezeRotationX", &RigidBody::freezeRotationX, false);
    f.Add("freezeRotationY", &RigidBody::freezeRotationY, false);
    f.Add("freezeRotationZ", &RigidBody::freezeRotationZ, false);
  }
  void ValidateFields(std::vector<FieldIssue>& issues) const;

  bool IsKinematic() const { return isKinematic; }
  // Switchable at any time; a dynamic body made kinematic keeps its place and stops.
  void SetKinematic(bool kinematic);

  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& w);

  void AddImpulse(const glm::vec3& impulse);
  void AddImpulseTorque(const glm::vec3& impulse);
  void AddForce(const glm::vec3& force);
  void AddTorque(const glm::vec3& torque);

  // Dynamic and not resting.
  bool IsAwake() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  BodyState* Live() const;  // the simulated body, brought up to date with its components
  BodyState* state_ = nullptr;
};

}  // namespace engine
