/*
 * Checks when and in what order a World calls the handlers of its components. Recorders append
 * "label:moment" lines to one journal shared by the whole process, and the tests compare that text
 * with the expected sequence. Reading through Take() also empties the journal, so an expectation
 * covers just what happened since the previous read, and the fixture clears it before each test.
 * Activation writes its lines at once, inside SetActive, while start, step, update and after need
 * a call to Frame.
 */
#include <gtest/gtest.h>

#include "test_components.h"

using namespace engine;
using coretest::Journal;
using coretest::Recorder;

namespace {

// The entity is switched off and back on around the add, so any enabled component already on an
// active entity would journal a disable and an enable as well. Give each entity its recorder
// before relying on exact journal contents.
Recorder* AddRecorder(Entity* e, const std::string& label) {
  // Added to an inactive entity so the label is set before anything runs.
  const bool wasActive = e->ActiveSelf();
  e->SetActive(false);
  auto* r = e->AddComponent<Recorder>();
  r->label = label;
  // For an entity active in the hierarchy, create and enable run inside this call and are in the
  // journal on return. Under an inactive parent only the entity's own flag is restored, and
  // nothing runs yet.
  e->SetActive(wasActive);
  return r;
}

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    w.time().SetFixedDeltaTime(0.5f);  // no fixed step in these short frames unless a test asks
  }
  std::vector<std::string> Take() {
    std::vector<std::string> j = Journal();
    Journal().clear();
    return j;
  }
  World w;
};

TEST_F(Lifecycle, MomentsOfOneFrameInOrder) {
  w.time().SetFixedDeltaTime(0.02f);
  Entity* e = w.CreateEntity("e");
  AddRecorder(e, "a");
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:create", "a:enable"}));
  w.Frame(0.02f);  // exactly one fixed step
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:start", "a:step", "a:update", "a:after"}));
  w.Frame(0.05f);  // two fixed steps, remainder carried
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:step", "a:step", "a:update", "a:after"}));
  w.Frame(0.005f);  // 0.015 accumulated: none
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:update", "a:after"}));
  w.Frame(0.005f);  // 0.02: one
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:step", "a:update", "a:after"}));
  // Destroy waits for the end of a frame: the entity still gets its update and after moments, then
  // disable and destroy. The frame of 0 s runs those moments but adds no fixed step.
  w.Destroy(e);
  w.Frame(0.0f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:update", "a:after", "a:disable", "a:destroy"}));
}

TEST_F(Lifecycle, ActivationRunsEnableAndDisableInHierarchyOrder) {
  Entity* root = w.CreateEntity("root");
  Entity* child = w.CreateEntity("child", root);
  Entity* grandchild = w.CreateEntity("grandchild", child);
  Entity* sibling = w.CreateEntity("sibling", root);
  // With the root off, the recorders below can be added without running anything. The children
  // keep their own active flag, so switching on the root alone is enough to activate all four.
  root->SetActive(false);
  AddRecorder(root, "root");
  AddRecorder(child, "child");
  AddRecorder(grandchild, "grandchild");
  AddRecorder(sibling, "sibling");
  Take();
  root->SetActive(true);
  // The walk is depth first, parent before child, and finishes create and enable on one entity
  // before it goes to the next. That puts grandchild ahead of sibling.
  EXPECT_EQ(Take(), (std::vector<std::string>{"root:create", "root:enable", "child:create", "child:enable",
                                              "grandchild:create", "grandchild:enable", "sibling:create",
                                              "sibling:enable"}));
  root->SetActive(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"root:disable", "child:disable", "grandchild:disable",
                                              "sibling:disable"}));
}

// Counts inside OnCreate, so the number shows what a search can reach at that moment and not after
// the activation has finished.
struct FindsChildren : Component {
  size_t found = 0;
  void OnCreate() override {
    std::vector<Recorder*> below;
    entity().FindComponentsInDescendants(below);
    found = below.size();
  }
};

TEST_F(Lifecycle, CreationSeesTheActiveDescendantsOfTheSameActivation) {
  Entity* root = w.CreateEntity("root");
  root->SetActive(false);
  w.CreateEntity("a", root)->AddComponent<Recorder>();
  Entity* hidden = w.CreateEntity("b", root);
  hidden->AddComponent<Recorder>();
  // This entity's own flag stays off when the root is switched on, so the search passes over its
  // recorder: two recorders lie below the root, one is found.
  hidden->SetActive(false);
  auto* finder = root->AddComponent<FindsChildren>();
  root->SetActive(true);
  EXPECT_EQ(finder->found, 1u);  // the active child only, before its own handlers ran
}

// Needs at least one child, and takes the one at index 0.
struct DestroysChild : Component {
  void OnCreate() override { world().DestroyImmediate(entity().Child(0)); }
};

TEST_F(Lifecycle, AHandlerMayDestroyAnEntityLaterInTheSameActivation) {
  Entity* root = w.CreateEntity("root");
  root->SetActive(false);
  root->AddComponent<DestroysChild>();
  // Creation order matters here: "child" must come first to be Child(0), the one destroyed by the
  // root's handler.
  AddRecorder(w.CreateEntity("child", root), "child");
  AddRecorder(w.CreateEntity("sibling", root), "sibling");
  Take();
  root->SetActive(true);
  // The destroyed child leaves no line at all, not even a destroy, because its recorder had never
  // been created.
  EXPECT_EQ(Take(), (std::vector<std::string>{"sibling:create", "sibling:enable"}));
  EXPECT_EQ(root->Children().size(), 1u);
}

TEST_F(Lifecycle, DormantUntilFirstActiveAndStartBeforeFirstUpdate) {
  Entity* hidden = w.CreateEntity("hidden");
  hidden->SetActive(false);
  Recorder* r = AddRecorder(hidden, "h");
  w.Frame(0.016f);
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(r->IsCreated());

  hidden->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"h:create", "h:enable"}));
  w.Frame(0.016f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"h:start", "h:update", "h:after"}));
  // A disabled component keeps its place but gets no frame moments.
  r->SetEnabled(false);
  w.Frame(0.016f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"h:disable"}));
  r->SetEnabled(true);
  w.Frame(0.016f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"h:enable", "h:update", "h:after"}));  // no second start
}

TEST_F(Lifecycle, DisabledBeforeStartStartsWhenEnabledAgain) {
  Entity* e = w.CreateEntity("e");
  Recorder* r = AddRecorder(e, "x");
  r->SetEnabled(false);
  w.Frame(0.016f);
  // Drops the create, enable and disable lines. The frame run while disabled did not start the
  // component, so its start is still owed and comes in the first frame after it is enabled.
  Take();
  EXPECT_FALSE(r->IsStarted());
  r->SetEnabled(true);
  w.Frame(0.016f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"x:enable", "x:start", "x:update", "x:after"}));
}

struct Quiet : Component {};  // overrides no frame moment

TEST_F(Lifecycle, OnlyTypesWithAHandlerJoinTheFrameLists) {
  Entity* e = w.CreateEntity("e");
  e->AddComponent<Quiet>();
  e->AddComponent<Recorder>();
  EXPECT_EQ(w.LiveCount(kMomentUpdate), 1u);
  EXPECT_EQ(w.LiveCount(kMomentPhysicsStep), 1u);
  e->SetActive(false);
  w.Frame(0.016f);
  // The count is read after a frame has run, so this does not promise that the list shrinks inside
  // SetActive itself.
  EXPECT_EQ(w.LiveCount(kMomentUpdate), 0u);
}

// The reference reads empty until the first update fills it, which limits the component to one
// child however many frames run.
struct SpawnsInUpdate : Component {
  Ref<Recorder> made;
  void OnUpdate() override {
    if (!made) {
      Entity* child = world().CreateEntity("made", &entity());
      made = AddRecorder(child, "made");
    }
  }
};

TEST_F(Lifecycle, ComponentMadeDuringAPassWaitsForTheNextFrame) {
  Entity* e = w.CreateEntity("e");
  e->AddComponent<SpawnsInUpdate>();
  w.Frame(0.016f);
  // Create and enable run at once, in the middle of the update pass. Even the after pass, which
  // comes later in the same frame, leaves the newcomer out until its start in the next one.
  EXPECT_EQ(Take(), (std::vector<std::string>{"made:create", "made:enable"}));
  w.Frame(0.016f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"made:start", "made:update", "made:after"}));
}

TEST_F(Lifecycle, DestroyingDuringUpdateIsSafe) {
  struct Killer : Component {
    Ref<Entity> victim;
    void OnUpdate() override {
      // The reference reads empty once the victim is gone, so the second frame does not destroy it
      // again.
      if (victim) world().DestroyImmediate(victim.Get());
    }
  };
  Entity* a = w.CreateEntity("a");
  Entity* b = w.CreateEntity("b");
  a->AddComponent<Killer>()->victim = b;
  AddRecorder(b, "b");
  w.Frame(0.016f);
  Take();
  w.Frame(0.016f);
  EXPECT_EQ(w.FindEntity("b"), nullptr);
}

}  // namespace
