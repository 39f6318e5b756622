/*
 * Checks pose arithmetic, component lookup and destruction on small hierarchies, with a new World
 * for each test. The transform and lookup tests run no frame: a pose or a search must give the
 * right answer straight after the change before it. The destruction tests do run frames, because
 * Destroy marks an object at once but removes it at the end of a frame, and references have to
 * tell those two states apart.
 */
#include <gtest/gtest.h>

#include <functional>

#include "test_components.h"

using namespace engine;
using coretest::Journal;
using coretest::Recorder;

namespace {

// Compares each axis within 1e-4, since rotations go through sines and cosines and rarely land on
// exact values.
void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, WorldPoseFollowsParentChain) {
  World w;
  Entity* parent = w.CreateEntity("parent");
  Entity* child = w.CreateEntity("child", parent);
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale(glm::vec3(2));
  child->transform().SetLocalPosition({0, 0, 1});
  // +Z turned 90° about Y is +X; scaled by 2.
  ExpectNear(child->transform().Position(), {12, 0, 0});
  ExpectNear(child->transform().LossyScale(), glm::vec3(2));
  child->transform().SetPosition({10, 5, 0});
  // The way back from world to local: (10, 5, 0) less the parent's position is (0, 5, 0), the turn
  // about Y leaves that unchanged, and dividing by the scale of 2 gives 2.5.
  ExpectNear(child->transform().LocalPosition(), {0, 2.5f, 0});
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalPose) {
  World w;
  Entity* a = w.CreateEntity("a");
  Entity* b = w.CreateEntity("b");
  b->transform().SetLocalPosition({5, 0, 0});
  b->transform().SetLocalEulerAngles({0, 45, 0});
  Entity* c = w.CreateEntity("c");
  c->transform().SetLocalPosition({1, 2, 3});

  // With true the world pose is kept, so the local pose must be worked out anew against b, which
  // is both moved and turned.
  c->SetParent(b, true);
  ExpectNear(c->transform().Position(), {1, 2, 3});
  c->SetParent(a, false);
  // Entity a still has the identity pose, so below it local and world positions are the same
  // numbers.
  ExpectNear(c->transform().LocalPosition(), c->transform().Position());
  EXPECT_EQ(c->Parent(), a);
  EXPECT_TRUE(b->Children().empty());
  // A parent cannot become its own descendant.
  a->SetParent(c);
  // The refused call leaves a as a root; accepting it would close a loop, and a walk up the
  // parents would never end.
  EXPECT_EQ(a->Parent(), nullptr);
}

TEST(Transform, EulerDegreesRoundTripAndTranslateInOwnOrWorldAxes) {
  // Several angle triples can describe one rotation, so a case comes back unchanged only if it
  // lies in the range EulerFromQuat returns. Y goes as far as 170 and Z to -90, while X stays
  // within 45 either way.
  const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 120, 0}, {10, -70, 25}, {-45, 170, -90}};
  for (const glm::vec3& e : cases) {
    ExpectNear(Transform::EulerFromQuat(Transform::QuatFromEuler(e)), e);
  }
  World w;
  Entity* e = w.CreateEntity("e");
  e->transform().SetEulerAngles({0, 90, 0});
  // After the turn of 90 degrees about Y the entity's own +Z is the world's +X, so this step moves
  // it along X. The same vector in world axes then adds 2 to Z, giving (2, 0, 2).
  e->transform().Translate({0, 0, 2}, Space::Self);
  ExpectNear(e->transform().Position(), {2, 0, 0});
  e->transform().Translate({0, 0, 2}, Space::World);
  ExpectNear(e->transform().Position(), {2, 0, 2});
}

TEST(Transform, LookAtPointsForwardAndKeepsUp) {
  World w;
  Entity* e = w.CreateEntity("e");
  e->transform().SetPosition({1, 1, 1});
  // LookAt takes a point, not a direction: from (1, 1, 1) this target lies 10 units along +Z. The
  // next one differs by (-10, 0, 0), which gives a forward of -X.
  e->transform().LookAt({1, 1, 11});
  ExpectNear(e->transform().Forward(), {0, 0, 1});
  e->transform().LookAt({-9, 1, 1});
  ExpectNear(e->transform().Forward(), {-1, 0, 0});
  ExpectNear(e->transform().Up(), {0, 1, 0});
}

// Readers skip a pose whose stamp they have seen: every change that moves an entity in the
// world, its own or above it, must give a newer stamp; setting what is already there must not.
TEST(Transform, PoseStampGrowsWithEveryChangeOnTheWayUp) {
  World w;
  Entity* root = w.CreateEntity("root");
  Entity* mid = w.CreateEntity("mid", root);
  Entity* leaf = w.CreateEntity("leaf", mid);
  Entity* other = w.CreateEntity("other");
  struct Case {
    const char* what;
    std::function<void()> change;
    bool moves;
  };
  // The rows run in order on one hierarchy and lean on each other. A "same again" row is no change
  // only because the row before set that value, and the stranger does not count because the leaf
  // left it one row earlier. The last row keeps the world pose and still expects a newer stamp, so
  // a newer stamp does not prove that the pose differs.
  const Case cases[] = {
      {"own position", [&] { leaf->transform().SetLocalPosition({1, 0, 0}); }, true},
      {"the same position again", [&] { leaf->transform().SetLocalPosition({1, 0, 0}); }, false},
      {"own world position", [&] { leaf->transform().SetPosition({0, 2, 0}); }, true},
      {"own rotation", [&] { leaf->transform().Rotate({0, 30, 0}); }, true},
      {"own scale", [&] { leaf->transform().SetLocalScale({2, 2, 2}); }, true},
      {"parent's rotation", [&] { mid->transform().SetLocalEulerAngles({0, 45, 0}); }, true},
      {"the same rotation again", [&] { mid->transform().SetLocalEulerAngles({0, 45, 0}); }, false},
      {"root's position", [&] { root->transform().Translate({0, 0, 3}); }, true},
      {"root's look", [&] { root->transform().LookAt({5, 0, 5}); }, true},
      {"a new parent, local pose kept", [&] { leaf->SetParent(other, false); }, true},
      {"no parent", [&] { leaf->SetParent(nullptr, false); }, true},
      {"a stranger moved", [&] { other->transform().SetLocalPosition({9, 9, 9}); }, false},
      {"back under the chain", [&] { leaf->SetParent(mid, true); }, true},
  };
  for (const Case& c : cases) {
    // Read afresh for each row, so a row is judged by its own change alone. How far the stamp
    // grows is left open; it only has to be greater.
    const uint64_t before = leaf->transform().PoseStamp();
    c.change();
    if (c.moves) {
      EXPECT_GT(leaf->transform().PoseStamp(), before) << c.what;
    } else {
      EXPECT_EQ(leaf->transform().PoseStamp(), before) << c.what;
    }
  }
}

TEST(Lookups, OwnAncestorsDescendantsAndLoaded) {
  World w;
  Entity* root = w.CreateEntity("root");
  Entity* mid = w.CreateEntity("mid", root);
  Entity* leafA = w.CreateEntity("leafA", mid);
  Entity* leafB = w.CreateEntity("leafB", mid);
  auto* onRoot = root->AddComponent<Recorder>();
  auto* onA = leafA->AddComponent<Recorder>();
  auto* onB = leafB->AddComponent<Recorder>();

  // The upward search begins at the entity itself; mid has no recorder of its own, so its search
  // goes on to the root.
  EXPECT_EQ(leafA->FindComponentUpward<Recorder>(), onA);
  EXPECT_EQ(mid->FindComponentUpward<Recorder>(), onRoot);
  EXPECT_EQ(mid->FindComponentInDescendants<Component>(), onA);  // base type, hierarchy order
  leafA->SetActive(false);
  EXPECT_EQ(mid->FindComponentInDescendants<Recorder>(), onB);  // active only
  EXPECT_EQ(mid->FindComponentInDescendants<Recorder>(true), onA);
  std::vector<Recorder*> all;
  root->FindComponentsInDescendants(all, true);
  // All three recorders: the descendant search includes the entity it starts from, and the flag
  // lets in the inactive leafA.
  EXPECT_EQ(all.size(), 3u);
  EXPECT_EQ(w.FindLoadedComponent<Recorder>(), onRoot);
  EXPECT_EQ(w.FindEntity("root/mid/leafB"), leafB);
  EXPECT_EQ(TypeOf<Recorder>().name, "Recorder");
  EXPECT_EQ(SimpleTypeName(typeid(engine::World)), "World");
}

TEST(Destroy, ReferencesReadEmptyAfterTheFrameAndNeverDangle) {
  World w;
  Entity* e = w.CreateEntity("e");
  Entity* child = w.CreateEntity("child", e);
  auto* c = child->AddComponent<Recorder>();
  // Only e is destroyed by name below. The child and the component on it go with their owner, and
  // their references must notice that too.
  Ref<Entity> refE(e), refChild(child);
  Ref<Recorder> refC(c);

  w.Destroy(e);
  EXPECT_TRUE(refE);           // still there until the end of the frame...
  EXPECT_FALSE(refE.Exists());  // ...but already on its way out
  EXPECT_FALSE(refChild.Exists());
  w.Frame(0.016f);
  EXPECT_FALSE(refE);
  EXPECT_FALSE(refChild);
  EXPECT_FALSE(refC);
  // A new object reusing the slot does not revive the old reference.
  Entity* again = w.CreateEntity("again");
  EXPECT_FALSE(refE);
  EXPECT_EQ(Ref<Entity>(again).Get(), again);
}

TEST(Destroy, ComponentOnlyAndAfterDelay) {
  World w;
  Entity* e = w.CreateEntity("e");
  auto* c = e->AddComponent<Recorder>();
  Ref<Recorder> ref(c);
  w.Destroy(c);
  w.Frame(0.016f);
  EXPECT_FALSE(ref);
  // Destroying a component takes it off its entity, which lives on and is used for the delayed
  // case.
  EXPECT_TRUE(e->Components().empty());

  Ref<Entity> later(e);
  // The delay counts from this call. The checks at about 0.6 s and 1.2 s stand well clear of 1 s,
  // so rounding in the summed frame times cannot tip either of them.
  w.Destroy(e, 1.0f);
  for (int i = 0; i < 30; ++i) w.Frame(0.02f);  // 0.6 s
  EXPECT_TRUE(later);
  for (int i = 0; i < 30; ++i) w.Frame(0.02f);  // 1.2 s
  EXPECT_FALSE(later);
}

}  // namespace
