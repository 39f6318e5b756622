#pragma once
// What a collision enter reports to each side: the other side's collider, its rigid body (null
// when static) and entity, and the contact as it stood after the step that made it.
#include <glm/glm.hpp>

namespace engine {

class Collider;
class RigidBody;
class Entity;

struct Collision {
  Collider* collider = nullptr;    // the other collider
  RigidBody* rigidBody = nullptr;  // the other collider's body, or null
  Entity* entity = nullptr;        // the other collider's entity
  glm::vec3 point{0.0f};           // a contact point in world space
  glm::vec3 normal{0.0f};          // from the other side towards this one
  glm::vec3 relativeVelocity{0.0f};  // this side's velocity minus the other's
  float impulse = 0;               // total impulse the solver applied at the contact
};

}  // namespace engine
