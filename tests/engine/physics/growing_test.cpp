// Colliders that change size by their entity's scale (a racer grows with every piece it
// collects), and worlds where thousands of objects come and go: shapes resized in place still
// meet what they reach, bodies rest and spin by their new size, and objects taken out and put
// back in any order leave no pair or moving body behind.
#include <algorithm>

#include "physics_fixture.h"

using namespace physicstest;

namespace {

class Growing : public PhysicsScene {};

// A racer-like trigger on a kinematic body at the origin, a post whose near face is at x = 1.5:
// the trigger reaches it once its half size (0.5 x scale) passes 1.5, standing still.
TEST_F(Growing, AStillTriggerMeetsWhatItGrowsInto) {
  struct Case {
    float scale;
    bool touching;
  };
  const Case steps[] = {{2.0f, false}, {3.2f, true}, {3.6f, true}, {2.8f, false}, {3.1f, true}};
  for (const bool sphere : {false, true}) {
    log.clear();
    Entity* racer = world.CreateEntity(sphere ? "Ball" : "Racer");
    if (sphere) {
      racer->AddComponent<SphereCollider>()->isTrigger = true;  // radius 0.5
    } else {
      racer->AddComponent<BoxCollider>()->isTrigger = true;  // size 1
    }
    racer->AddComponent<RigidBody>()->isKinematic = true;
    racer->AddComponent<Probe>()->log = &log;
    Entity* post = Box("Post", glm::vec3(2, 0, 0), glm::vec3(1.0f), false);
    Frames(2);
    const std::string name = racer->Name();
    bool wasTouching = false;
    for (const Case& c : steps) {
      racer->transform().SetLocalScale(glm::vec3(c.scale));
      const size_t before = log.size();
      Frames(1);
      EXPECT_EQ(physics.TriggerPairCount(), c.touching ? 1u : 0u) << name << " at scale " << c.scale;
      const std::vector<std::string> step(log.begin() + static_cast<long>(before), log.end());
      auto heard = [&](const std::string& line) { return std::count(step.begin(), step.end(), line) > 0; };
      EXPECT_EQ(heard(name + " enter Post"), c.touching && !wasTouching) << name << " at scale " << c.scale;
      EXPECT_EQ(heard(name + " exit Post"), !c.touching && wasTouching) << name << " at scale " << c.scale;
      EXPECT_EQ(heard(name + " stay Post"), c.touching) << name << " at scale " << c.scale;
      wasTouching = c.touching;
    }
    world.Destroy(racer);
    world.Destroy(post);
    Frames(1);
  }
}

// A crate resting on the ground, scaled: it rests on its new size; one with a child box (two
// shapes in one body) keeps both on the ground; a spin given to a floating one follows its new
// inertia (a cube of side s and mass 1: s * s / 6).
TEST_F(Growing, BodiesRestAndSpinByTheirNewSize) {
  physics.SetGravity(glm::vec3(0, -9.81f, 0));
  Box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(40, 1, 40), false);
  Entity* crate = Box("Crate", glm::vec3(0, 1, 0), glm::vec3(1.0f), false, Kind::Dynamic);
  Entity* pair = Box("Pair", glm::vec3(10, 1, 0), glm::vec3(1.0f), false, Kind::Dynamic);
  Entity* weight = world.CreateEntity("Weight", pair);
  weight->transform().SetLocalPosition(glm::vec3(2, 0, 0));
  weight->AddComponent<BoxCollider>();
  struct Case {
    float scale;
    float restingY;  // of both roots: half the scaled size
  };
  for (const Case c : {Case{1.0f, 0.5f}, Case{2.0f, 1.0f}, Case{0.5f, 0.25f}, Case{1.5f, 0.75f}}) {
    crate->transform().SetLocalScale(glm::vec3(c.scale));
    pair->transform().SetLocalScale(glm::vec3(c.scale));
    Frames(150);
    EXPECT_NEAR(crate->transform().Position().y, c.restingY, 0.05f) << "scale " << c.scale;
    EXPECT_NEAR(pair->transform().Position().y, c.restingY, 0.05f) << "scale " << c.scale;
    EXPECT_NEAR(weight->transform().Position().y, c.restingY, 0.05f) << "scale " << c.scale;
  }

  physics.SetGravity(glm::vec3(0.0f));
  Entity* spinner = Box("Spinner", glm::vec3(0, 20, 0), glm::vec3(1.0f), false, Kind::Dynamic);
  auto* body = spinner->FindComponent<RigidBody>();
  for (const float side : {1.0f, 2.0f, 0.5f}) {
    spinner->transform().SetLocalScale(glm::vec3(side));
    body->SetAngularVelocity(glm::vec3(0.0f));
    Frames(1);
    body->AddImpulseTorque(glm::vec3(1, 0, 0));
    EXPECT_NEAR(body->AngularVelocity().x, 6.0f / (side * side), 0.01f * 6.0f / (side * side)) << "side " << side;
  }
}

// Crates on the ground and a trigger over half of them; crates go out of the world and back,
// turn kinematic and triggers and back, in a scrambled order, round after round. Every crate
// that overlaps the trigger in the end has heard one enter more than exits, the others as many;
// and every crate in the world still falls when lifted.
TEST_F(Growing, ObjectsComingAndGoingInAnyOrderLeaveNothingBehind) {
  physics.SetGravity(glm::vec3(0, -9.81f, 0));
  Box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(200, 1, 10), false);
  Entity* zone = Box("Zone", glm::vec3(-25, 1.0f, 0), glm::vec3(50, 1, 4), true);  // above the ground
  std::vector<Entity*> crates;
  for (int i = 0; i < 48; ++i) {
    crates.push_back(Box("Crate" + std::to_string(i), glm::vec3(-47.5f + 2.0f * i, 0.5f, 0), glm::vec3(1.0f), false,
                         Kind::Dynamic));
  }
  Frames(5);
  uint32_t seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
  };
  for (int round = 0; round < 12; ++round) {
    for (int k = 0; k < 24; ++k) {
      Entity* e = crates[static_cast<size_t>(next(48))];
      switch (next(3)) {
        case 0: e->SetActive(!e->ActiveSelf()); break;
        case 1: {
          auto* body = e->FindComponent<RigidBody>();
          body->SetKinematic(!body->IsKinematic());
          break;
        }
        case 2: {
          auto* box = e->FindComponent<BoxCollider>();
          box->SetTrigger(!box->IsTrigger());
          break;
        }
      }
    }
    Frames(2);
  }
  for (Entity* e : crates) {  // back to plain dynamic crates, some still out of the world
    e->FindComponent<RigidBody>()->SetKinematic(false);
    e->FindComponent<BoxCollider>()->SetTrigger(false);
    e->transform().SetPosition(glm::vec3(e->transform().Position().x, 0.5f, 0));
  }
  Frames(3);
  for (Entity* e : crates) {
    const bool inZone = e->ActiveSelf() && e->transform().Position().x < 0;
    const size_t enters = Count("Zone enter " + e->Name());
    const size_t exits = Count("Zone exit " + e->Name());
    EXPECT_EQ(enters, exits + (inZone ? 1 : 0)) << e->Name();
  }
  EXPECT_EQ(physics.TriggerPairCount(),
            static_cast<size_t>(std::count_if(crates.begin(), crates.end(), [](Entity* e) {
              return e->ActiveSelf() && e->transform().Position().x < 0;
            })));
  for (Entity* e : crates) e->transform().SetPosition(glm::vec3(e->transform().Position().x, 5, 0));
  Frames(10);  // 0.2 s of free fall: 0.2 units down
  for (Entity* e : crates) {
    if (e->ActiveSelf()) {
      EXPECT_NEAR(e->transform().Position().y, 5 - 0.5f * 9.81f * 0.2f * 0.2f, 0.03f) << e->Name() << " does not fall";
    }
  }
  (void)zone;
}

}  // namespace
