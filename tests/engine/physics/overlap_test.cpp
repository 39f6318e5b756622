// The fast box and sphere overlap tests against Bullet's general solver on random poses: they
// may only differ where the two are within Bullet's rounding margin of touching.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <random>

#include "physics/overlap_tests.h"

namespace {

struct Closest final : btCollisionWorld::ContactResultCallback {
  float distance = 1e9f;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    distance = std::min(distance, cp.getDistance());
    return 0;
  }
};

TEST(FastOverlap, AgreesWithBulletExceptWithinItsMargin) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &configuration);
  btBoxShape smallBox(btVector3(0.5f, 0.2f, 0.8f)), bigBox(btVector3(1.0f, 1.0f, 0.3f));
  btSphereShape ball(0.6f), marble(0.3f);
  const btCollisionShape* shapes[] = {&smallBox, &bigBox, &ball, &marble};
  std::mt19937 rng(12345);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  int overlaps = 0, separations = 0;
  for (int i = 0; i < 20000; ++i) {
    const btCollisionShape& a = *shapes[i % 4];
    const btCollisionShape& b = *shapes[(i / 4) % 4];
    const btTransform ta(btQuaternion(u(rng), u(rng), u(rng), u(rng) + 1.5f).normalized(),
                         btVector3(u(rng), u(rng), u(rng)) * 1.6f);
    const btTransform tb(btQuaternion(u(rng), u(rng), u(rng), u(rng) + 1.5f).normalized(), btVector3(0, 0, 0));
    bool fast = false;
    ASSERT_TRUE(engine::FastOverlap(a, ta, b, tb, fast));
    btCollisionObject oa, ob;
    oa.setCollisionShape(const_cast<btCollisionShape*>(&a));
    ob.setCollisionShape(const_cast<btCollisionShape*>(&b));
    oa.setWorldTransform(ta);
    ob.setWorldTransform(tb);
    Closest closest;
    world.contactPairTest(&oa, &ob, closest);
    const bool bullet = closest.distance <= 0;
    (fast ? overlaps : separations) += 1;
    if (fast != bullet) {
      // Bullet rounds box corners by its margin (0.04): only near-touching poses may differ,
      // and only towards the sharp box overlapping.
      EXPECT_TRUE(fast) << "case " << i;
      EXPECT_LT(closest.distance, 0.05f) << "case " << i;
    }
  }
  EXPECT_GT(overlaps, 4000);  // the poses cover both outcomes well
  EXPECT_GT(separations, 4000);
}

}  // namespace
