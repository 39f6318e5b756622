#pragma once
// A small rig for the animation tests: templates/rig.json from the fixtures, cloned into a
// world whose frames advance exactly by the seconds given.
//
//   Rig            AnimationController (animations/switches.json unless a test swaps it)
//   ├─ Arm         rest position (1, 0, 0)
//   │  └─ Hand
//   └─ Leg
#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "anim/animation_controller.h"
#include "anim/register_animation.h"
#include "core/assets.h"
#include "core/transform.h"
#include "core/world.h"

namespace engine::animtest {

inline const std::string kFixtures = std::string(SCRAPRUSH_TEST_DIR) + "/fixtures";

// A rotation written as Euler degrees, compared along the shorter arc.
inline testing::AssertionResult RotationIs(const glm::quat& actual, glm::vec3 eulerDegrees) {
  const glm::quat expected = Transform::QuatFromEuler(eulerDegrees);
  const float d = std::abs(glm::dot(glm::normalize(actual), expected));
  if (d > 1 - 1e-5f) return testing::AssertionSuccess();
  const glm::vec3 e = Transform::EulerFromQuat(actual);
  return testing::AssertionFailure() << "rotation is (" << e.x << ", " << e.y << ", " << e.z << "), expected ("
                                     << eulerDegrees.x << ", " << eulerDegrees.y << ", " << eulerDegrees.z << ")";
}

inline testing::AssertionResult VectorIs(const glm::vec3& actual, glm::vec3 expected) {
  if (glm::length(actual - expected) < 1e-4f) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
                                     << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class AnimationScene : public testing::Test {
 protected:
  AnimationScene() {
    RegisterAnimationComponents();
    world.assets().SetRoot(kFixtures);
    world.time().SetMaximumDeltaTime(10.0f);  // every frame advances by exactly what it is given
    auto rig = world.assets().Load<EntityTemplate>("templates/rig.json", errors);
    EXPECT_TRUE(rig) << errors.Format();
    if (!rig) return;
    root = world.Clone(*rig->Root());
    controller = root->FindComponent<AnimationController>();
    arm = root->FindDescendant("Arm");
    hand = root->FindDescendant("Arm/Hand");
    leg = root->FindDescendant("Leg");
  }

  void UseGraph(const std::string& path) {
    auto graph = world.assets().Load<AnimationGraph>(path, errors);
    ASSERT_TRUE(graph) << errors.Format();
    controller->SetGraph(AssetRef<AnimationGraph>(path, graph));
  }

  void Frame(float seconds) { world.Frame(seconds); }

  glm::vec3 ArmPosition() const { return arm->transform().LocalPosition(); }
  glm::quat ArmRotation() const { return arm->transform().LocalRotation(); }
  float HandScale() const { return hand->transform().LocalScale().x; }
  glm::quat LegRotation() const { return leg->transform().LocalRotation(); }

  World world;
  LoadErrors errors;
  Entity* root = nullptr;
  AnimationController* controller = nullptr;
  Entity* arm = nullptr;
  Entity* hand = nullptr;
  Entity* leg = nullptr;
};

}  // namespace engine::animtest
