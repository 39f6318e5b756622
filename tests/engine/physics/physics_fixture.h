#pragma once
// Small physics scenes: boxes of each kind, a probe that writes every callback it hears into a
// shared log, and frames of exactly one physics step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/entity.h"
#include "core/world.h"
#include "physics/collision.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"
#include "physics/shape_colliders.h"

namespace physicstest {

using namespace engine;

// Writes "<own entity> enter|stay|exit|hit <other collider's entity>" for every callback.
class Probe : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  void OnTriggerEnter(Collider& other) override { Write("enter", other); }
  void OnTriggerStay(Collider& other) override { Write("stay", other); }
  void OnTriggerExit(Collider& other) override { Write("exit", other); }
  void OnCollisionEnter(const Collision& c) override {
    lastCollision = c;
    Write("hit", *c.collider);
  }
  Collision lastCollision;

 private:
  void Write(const char* what, Collider& other) {
    if (log) log->push_back(entity().Name() + " " + what + " " + other.entity().Name());
  }
};

enum class Kind { Static, Kinematic, Dynamic };

class PhysicsScene : public ::testing::Test {
 public:
  PhysicsScene() { physics.SetGravity(glm::vec3(0.0f)); }

  // A box collider on a new entity, with a rigid body unless static, and a probe.
  Entity* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size, bool trigger,
              Kind kind = Kind::Static, Entity* parent = nullptr) {
    Entity* e = world.CreateEntity(name, parent);
    e->transform().SetPosition(position);
    auto* box = e->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    if (kind != Kind::Static) {
      auto* body = e->AddComponent<RigidBody>();
      body->isKinematic = kind == Kind::Kinematic;
    }
    e->AddComponent<Probe>()->log = &log;
    return e;
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) world.Frame(0.02f);
  }
  // The log lines that mention `what` ("enter", "exit"...), in order.
  std::vector<std::string> Only(const std::string& what) const {
    std::vector<std::string> out;
    for (const std::string& line : log) {
      if (line.find(" " + what + " ") != std::string::npos) out.push_back(line);
    }
    return out;
  }
  size_t Count(const std::string& line) const { return static_cast<size_t>(std::count(log.begin(), log.end(), line)); }

  std::vector<std::string> log;  // outlives the world, whose teardown may still report exits
  World world;
  PhysicsWorld& physics = PhysicsWorld::Of(world);
};

}  // namespace physicstest
