// Rigid bodies: impulses, forces, gravity, kinematic switching, constant force, contacts.
#include <cmath>

#include "physics/constant_force.h"
#include "physics_fixture.h"

using namespace physicstest;

namespace {

class Bodies : public PhysicsScene {
 protected:
  RigidBody* FreeBody(float mass = 1.0f) {
    Entity* e = Box("Body", glm::vec3(0.0f), glm::vec3(1.0f), false, Kind::Dynamic);
    auto* body = e->FindComponent<RigidBody>();
    body->mass = mass;
    return body;
  }
};

TEST_F(Bodies, ImpulseChangesVelocityAtOnceByImpulseOverMass) {
  RigidBody* oneKg = FreeBody(1.0f);
  oneKg->AddImpulse(glm::vec3(5, 0, 0));
  EXPECT_NEAR(oneKg->Velocity().x, 5.0f, 1e-5f);  // before any step
  Frames(10);
  EXPECT_NEAR(oneKg->Velocity().x, 5.0f, 1e-4f);  // no drag, no gravity: it keeps it
  EXPECT_NEAR(oneKg->transform().Position().x, 5.0f * 0.2f, 1e-3f);

  RigidBody* twoKg = FreeBody(2.0f);
  twoKg->AddImpulse(glm::vec3(0, 0, 5));
  EXPECT_NEAR(twoKg->Velocity().z, 2.5f, 1e-5f);
}

TEST_F(Bodies, ContinuousForceActsForOneStepOnly) {
  RigidBody* body = FreeBody(2.0f);
  body->AddForce(glm::vec3(10, 0, 0));
  EXPECT_FLOAT_EQ(body->Velocity().x, 0.0f);
  Frames(1);
  EXPECT_NEAR(body->Velocity().x, 10.0f / 2.0f * 0.02f, 1e-5f);
  Frames(5);
  EXPECT_NEAR(body->Velocity().x, 0.1f, 1e-5f);
}

TEST_F(Bodies, ImpulseTorqueSpinsByInertiaAndFrozenAxesStayStill) {
  RigidBody* body = FreeBody(1.0f);  // unit cube: inertia m/6 about every axis
  body->freezeRotationY = true;
  body->AddImpulseTorque(glm::vec3(1, 1, 0));
  EXPECT_NEAR(body->AngularVelocity().x, 6.0f, 0.01f);
  EXPECT_NEAR(body->AngularVelocity().y, 0.0f, 1e-6f);
}

TEST_F(Bodies, KinematicBodiesIgnoreImpulsesAndFollowTheirTransform) {
  RigidBody* body = FreeBody();
  body->SetKinematic(true);
  body->AddImpulse(glm::vec3(5, 0, 0));
  EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
  body->transform().SetPosition(glm::vec3(0, 0, 1));
  Frames(1);
  EXPECT_EQ(body->transform().Position(), glm::vec3(0, 0, 1));
  EXPECT_NEAR(body->Velocity().z, 1.0f / 0.02f, 0.01f);  // what its motion amounts to
}

TEST_F(Bodies, SwitchingKindStartsTheBodyAtRestWhereItStands) {
  physics.SetGravity(glm::vec3(0, -10, 0));
  RigidBody* body = FreeBody();
  Frames(10);
  EXPECT_LT(body->Velocity().y, -1.5f);
  body->SetKinematic(true);
  const glm::vec3 held = body->transform().Position();
  Frames(10);
  EXPECT_EQ(body->transform().Position(), held);
  body->SetKinematic(false);
  EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
  body->AddImpulse(glm::vec3(0, 3, 0));  // the knock-back order: dynamic, then the impulse
  EXPECT_NEAR(body->Velocity().y, 3.0f, 1e-5f);
  Frames(1);
  EXPECT_NEAR(body->Velocity().y, 3.0f - 10.0f * 0.02f, 1e-4f);
}

TEST_F(Bodies, AKnockedBackTriggerBodySpinsByItsOwnShapeAtOnce) {
  // The knock-back order: the collider turns solid, the body dynamic, then the impulses.
  Entity* racer = Box("Racer", glm::vec3(0.0f), glm::vec3(2.0f), true, Kind::Kinematic);
  Frames(2);
  auto* body = racer->FindComponent<RigidBody>();
  racer->FindComponent<BoxCollider>()->SetTrigger(false);
  body->SetKinematic(false);
  body->AddImpulse(glm::vec3(0, 0, 3));
  body->AddImpulseTorque(glm::vec3(0, 1, 0));
  EXPECT_NEAR(body->Velocity().z, 3.0f, 1e-5f);
  // A 2-unit cube of 1 kg: inertia m (2^2 + 2^2) / 12 = 2/3 about y.
  EXPECT_NEAR(body->AngularVelocity().y, 1.5f, 0.01f);
}

TEST_F(Bodies, GravityCanBeSwitchedOffPerBody) {
  physics.SetGravity(glm::vec3(0, -10, 0));
  RigidBody* falling = FreeBody();
  RigidBody* floating = FreeBody();
  floating->useGravity = false;
  floating->transform().SetPosition(glm::vec3(5, 0, 0));
  Frames(50);
  EXPECT_NEAR(falling->Velocity().y, -10.0f, 0.05f);
  EXPECT_EQ(floating->transform().Position(), glm::vec3(5, 0, 0));
}

TEST_F(Bodies, DragSlowsByOneOverOnePlusDragTimesStep) {
  RigidBody* body = FreeBody();
  body->drag = 2.0f;
  body->AddImpulse(glm::vec3(4, 0, 0));
  Frames(1);
  EXPECT_NEAR(body->Velocity().x, 4.0f / (1.0f + 2.0f * 0.02f), 1e-3f);
}

TEST_F(Bodies, ConstantForceAcceleratesEveryStepWhileEnabled) {
  RigidBody* body = FreeBody(2.0f);
  auto* push = body->entity().AddComponent<ConstantForce>();
  push->force = glm::vec3(0, 0, 4);  // 2 units/s per second on 2 kg
  Frames(1);  // the component starts on its first frame, after that frame's step
  const float start = body->Velocity().z;
  Frames(50);
  EXPECT_NEAR(body->Velocity().z - start, 2.0f, 1e-3f);
  push->SetEnabled(false);
  const float held = body->Velocity().z;
  Frames(20);
  EXPECT_NEAR(body->Velocity().z, held, 1e-5f);
}

TEST_F(Bodies, ABoxFallsOntoTheGroundRestsThereAndBothSidesHearTheHit) {
  physics.SetGravity(glm::vec3(0, -9.81f, 0));
  Box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20), false);
  Entity* crate = Box("Crate", glm::vec3(0, 3, 0), glm::vec3(1.0f), false, Kind::Dynamic);
  Frames(150);
  EXPECT_NEAR(crate->transform().Position().y, 0.5f, 0.05f);
  EXPECT_EQ(log, (std::vector<std::string>{"Ground hit Crate", "Crate hit Ground"}));
  auto* probe = crate->FindComponent<Probe>();
  EXPECT_EQ(probe->lastCollision.rigidBody, nullptr);
  EXPECT_GT(probe->lastCollision.normal.y, 0.9f);  // from the ground up towards the crate
  EXPECT_LT(probe->lastCollision.relativeVelocity.y, -3.0f);
}

TEST_F(Bodies, ChildCollidersMakeOneBodyWithTheirParent) {
  physics.SetGravity(glm::vec3(0, -9.81f, 0));
  Box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20), false);
  // A dumbbell: the body's own box and a child box 2 units along x.
  Entity* root = Box("Root", glm::vec3(0, 2, 0), glm::vec3(1.0f), false, Kind::Dynamic);
  Entity* child = world.CreateEntity("Weight", root);
  child->transform().SetLocalPosition(glm::vec3(2, 0, 0));
  child->AddComponent<BoxCollider>();
  Frames(200);
  // Resting on both boxes: level, not tipped over the child.
  EXPECT_NEAR(root->transform().Position().y, 0.5f, 0.05f);
  EXPECT_NEAR(child->transform().Position().y, 0.5f, 0.05f);
  EXPECT_EQ(physics.BodyCount(), 1u);
}

// A collider's body is decided again whenever the chain above it changes, at whatever height:
// its own entity, or an ancestor, moved under a falling body (which has no collider of its own
// and would fall through the ground without it), or out from under it.
struct ChainCase {
  const char* name;
  bool moveAncestor;  // reparent the collider's parent rather than the collider's entity
  bool thenOut;       // and take it back out from under the body after it has landed
  float bodyY;        // where the body ends, after 3 s
};

class ChainChanges : public Bodies, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ChainChanges, TheColliderFollowsItsNewOwner) {
  const ChainCase& c = GetParam();
  physics.SetGravity(glm::vec3(0, -10, 0));
  Box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(20, 1, 20), false);
  Entity* body = world.CreateEntity("Body");
  body->transform().SetPosition(glm::vec3(0, 3, 0));
  body->AddComponent<RigidBody>();
  Entity* holder = world.CreateEntity("Holder");
  holder->transform().SetPosition(glm::vec3(0, 3, 0));
  Entity* box = Box("Box", glm::vec3(0, 3, 0), glm::vec3(1.0f), false, Kind::Static, holder);
  Frames(5);  // the body holds nothing yet: it falls alone
  Entity* moved = c.moveAncestor ? holder : box;
  body->transform().SetPosition(glm::vec3(0, 3, 0));
  moved->SetParent(body, true);
  Frames(100);
  EXPECT_NEAR(body->transform().Position().y, 0.5f, 0.05f) << "landed on its new box";
  if (c.thenOut) {
    moved->SetParent(nullptr, true);
    Frames(50);
  }
  EXPECT_NEAR(body->transform().Position().y, c.bodyY, c.thenOut ? 2.0f : 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChainChanges,
    ::testing::Values(ChainCase{"OwnEntityMoved", false, false, 0.5f}, ChainCase{"AncestorMoved", true, false, 0.5f},
                      // 1 s of free fall from 0.5 without the box: 0.5 - 5 = -4.5 (less the step
                      // in which it still stands).
                      ChainCase{"OwnEntityMovedOutAgain", false, true, -4.5f},
                      ChainCase{"AncestorMovedOutAgain", true, true, -4.5f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
