// Drawn poses: at 60 frames a second over 0.02 s steps, a dynamic body is drawn between its last
// two step poses by how far the frame is into the next step, while its transform (what game code
// and the simulation read) keeps the step pose.
#include <glm/gtc/matrix_transform.hpp>

#include "physics_fixture.h"

using namespace physicstest;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

glm::vec3 DrawnPosition(const PhysicsWorld& physics, const Entity& e) {
  return glm::vec3(physics.DrawnLocalToWorld(e)[3]);
}

class DrawnPoses : public PhysicsScene {
 protected:
  // A 1-unit box flying along +x at 10 units/s, spinning about y at 3 radians/s.
  Entity* Flyer() {
    Entity* e = Box("Flyer", glm::vec3(0.0f), glm::vec3(1.0f), false, Kind::Dynamic);
    auto* body = e->FindComponent<RigidBody>();
    body->angularDrag = 0;
    body->SetVelocity(glm::vec3(10, 0, 0));
    body->SetAngularVelocity(glm::vec3(0, 3, 0));
    return e;
  }
};

TEST_F(DrawnPoses, LieBetweenTheLastTwoStepPosesByTheFrameRemainder) {
  Entity* flyer = Flyer();
  world.Frame(kFrame);  // the first step comes with the second frame
  world.Frame(kFrame);
  ASSERT_EQ(physics.StepCount(), 1u);
  float before = flyer->transform().Position().x;  // the step pose before the last
  float last = before;
  uint64_t steps = physics.StepCount();
  float drawnBefore = DrawnPosition(physics, *flyer).x;
  int framesWithoutStep = 0;
  for (int frame = 0; frame < 60; ++frame) {
    world.Frame(kFrame);
    if (physics.StepCount() != steps) {
      before = last;
      last = flyer->transform().Position().x;
      steps = physics.StepCount();
    } else {
      ++framesWithoutStep;
    }
    const float drawn = DrawnPosition(physics, *flyer).x;
    // By the remainder: 10 units/s, one step behind game time.
    const float expected = 10.0f * static_cast<float>(world.time().GameTime() - 0.02);
    EXPECT_NEAR(drawn, expected, 1e-3f) << "frame " << frame;
    EXPECT_GE(drawn, before - 1e-4f);
    EXPECT_LE(drawn, last + 1e-4f);
    // Every frame moves it on by a frame's travel, steps or not: no judder.
    EXPECT_NEAR(drawn - drawnBefore, 10.0f * kFrame, 1e-3f) << "frame " << frame;
    drawnBefore = drawn;
    // The transform keeps the step pose.
    EXPECT_FLOAT_EQ(flyer->transform().Position().x, last);
  }
  EXPECT_EQ(framesWithoutStep, 10);
}

TEST_F(DrawnPoses, TurnWithTheBodyAndCarryItsChildren) {
  Entity* flyer = Flyer();
  Entity* mast = world.CreateEntity("Mast", flyer);  // a drawn part of the flyer, offset upwards
  mast->transform().SetLocalPosition(glm::vec3(0, 2, 0));
  for (int i = 0; i < 9; ++i) world.Frame(kFrame);
  // Nine frames: 0.15 s of game time, seven steps (0.14 s), 0.01 s into the next: halfway
  // between the sixth and seventh step poses, at the pose of 0.13 s.
  ASSERT_EQ(physics.StepCount(), 7u);
  const glm::mat4 drawn = physics.DrawnLocalToWorld(*flyer);
  EXPECT_NEAR(drawn[3].x, 10.0f * 0.13f, 1e-3f);
  const glm::vec3 forward = glm::normalize(glm::vec3(drawn * glm::vec4(0, 0, 1, 0)));
  EXPECT_NEAR(std::atan2(forward.x, forward.z), 3.0f * 0.13f, 1e-3f);
  // The child is drawn where the body's drawn pose puts it.
  const glm::mat4 mastDrawn = physics.DrawnLocalToWorld(*mast);
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(mastDrawn[c][r], (drawn * mast->transform().LocalMatrix())[c][r], 1e-5f);
  }
}

TEST_F(DrawnPoses, ABodyMovedByCodeIsDrawnWhereItWasPutAndInterpolatesOnFromThere) {
  Entity* flyer = Flyer();
  for (int i = 0; i < 4; ++i) world.Frame(kFrame);
  flyer->transform().SetPosition(glm::vec3(100, 0, 0));  // handed out by a pool elsewhere
  EXPECT_NEAR(DrawnPosition(physics, *flyer).x, 100.0f, 1e-5f);
  const uint64_t steps = physics.StepCount();
  while (physics.StepCount() == steps) world.Frame(kFrame);
  // Between where it was put and the step after: no slide across the track.
  const float drawn = DrawnPosition(physics, *flyer).x;
  EXPECT_GE(drawn, 100.0f);
  EXPECT_LE(drawn, flyer->transform().Position().x);
  EXPECT_NEAR(flyer->transform().Position().x, 100.0f + 10.0f * 0.02f, 1e-4f);  // teleported, velocity kept
}

TEST_F(DrawnPoses, KinematicAndStaticEntitiesAreDrawnAtTheirTransform) {
  Entity* racer = Box("Racer", glm::vec3(0.0f), glm::vec3(1.0f), false, Kind::Kinematic);
  Entity* wall = Box("Wall", glm::vec3(0, 0, 9), glm::vec3(1.0f), false);
  Entity* switched = Flyer();
  for (int i = 0; i < 5; ++i) {
    racer->transform().SetPosition(glm::vec3(0, 0, 0.3f * static_cast<float>(i)));
    world.Frame(kFrame);
  }
  switched->FindComponent<RigidBody>()->SetKinematic(true);  // a knock-back ends between steps
  for (Entity* e : {racer, wall, switched}) {
    EXPECT_EQ(physics.DrawnLocalToWorld(*e), e->transform().LocalToWorld()) << e->Name();
  }
}

TEST_F(DrawnPoses, ReadingThemChangesNothingTheSimulationSees) {
  // Two runs of the same scene, one of them reading drawn poses every frame.
  auto run = [](bool readDrawn) {
    struct Scene : PhysicsScene {
      void TestBody() override {}
    } s;
    s.physics.SetGravity(glm::vec3(0, -9.81f, 0));
    s.Box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20), false);
    std::vector<Entity*> crates;
    for (int i = 0; i < 4; ++i) {
      Entity* crate = s.Box("Crate", glm::vec3(0.3f * i, 1.0f + 1.1f * i, 0), glm::vec3(1.0f), false, Kind::Dynamic);
      crate->FindComponent<RigidBody>()->SetAngularVelocity(glm::vec3(i, 1, 0));
      crates.push_back(crate);
    }
    for (int frame = 0; frame < 120; ++frame) {
      s.world.Frame(kFrame);
      if (readDrawn) {
        for (Entity* c : crates) (void)s.physics.DrawnLocalToWorld(*c);
      }
    }
    std::vector<float> poses;
    for (Entity* c : crates) {
      const glm::mat4 m = c->transform().LocalToWorld();
      for (int k = 0; k < 16; ++k) poses.push_back(m[k / 4][k % 4]);
    }
    return poses;
  };
  EXPECT_EQ(run(true), run(false));
}

}  // namespace
