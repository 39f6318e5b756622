// Handlers that change what is being destroyed or activated while the world walks it: growing a
// component list, adding children, destroying parts of the same subtree (or all of it) at once,
// destroying something else. Each is tried from the disable and the destroy handler, for every
// way an entity goes: destroyed at once, at the end of the frame, with its scene.
#include <gtest/gtest.h>

#include "test_components.h"

using namespace engine;
using coretest::Journal;
using coretest::Recorder;

namespace {

using Lines = std::vector<std::string>;

enum class Act { GrowComponents, AddChild, DestroySibling, DestroySelf, DestroyOwnEntity, DestroyRoot,
                 DestroyLaterEntity, DestroyOutsider, LeaveTheSubtree };
enum class When { Create, Enable, Disable, Destroy };

// Journals its handlers like a Recorder ("actor:...") and does its act once, in one of them.
struct Actor : Component {
  Act act = Act::GrowComponents;
  When when = When::Disable;
  Ref<Entity> root, later, outsider;
  Ref<Component> sibling;
  bool done = false;

  void Handle(When moment, const char* name) {
    Journal().push_back(std::string("actor:") + name);
    if (moment != when || done) return;
    done = true;
    World& w = world();
    switch (act) {
      case Act::GrowComponents:  // enough to move the list to a new block
        for (int i = 0; i < 16; ++i) entity().AddComponent<Recorder>()->label = "late";
        break;
      case Act::AddChild: w.CreateEntity("late", &entity())->AddComponent<Recorder>()->label = "late"; break;
      case Act::DestroySibling: w.DestroyImmediate(sibling.Get()); break;
      case Act::DestroySelf: w.DestroyImmediate(this); break;
      case Act::DestroyOwnEntity: w.DestroyImmediate(&entity()); break;
      case Act::DestroyRoot: w.DestroyImmediate(root.Get()); break;
      case Act::DestroyLaterEntity: w.DestroyImmediate(later.Get()); break;
      case Act::DestroyOutsider: w.DestroyImmediate(outsider.Get()); break;
      case Act::LeaveTheSubtree: entity().SetParent(nullptr); break;  // refused: it would outlive its handlers
    }
  }
  void OnCreate() override { Handle(When::Create, "create"); }
  void OnEnable() override { Handle(When::Enable, "enable"); }
  void OnDisable() override { Handle(When::Disable, "disable"); }
  void OnDestroy() override { Handle(When::Destroy, "destroy"); }
};

Recorder* AddRecorder(Entity* e, const char* label) {
  auto* r = e->AddComponent<Recorder>();
  r->label = label;
  return r;
}

// Root{root} -> A{actor, a} and B{b}; an unrelated Outsider{out}. Built dormant, so nothing
// runs before the test activates it.
struct Tree {
  World& w;
  SceneId scene;
  Entity* root;
  Entity* a;
  Entity* b;
  Entity* outsider;
  Actor* actor;
  Recorder* aRecorder;

  Tree(World& world, Act act, When when) : w(world) {
    scene = w.CreateScene("Level", false);
    root = w.CreateEntityIn(scene, "Root");
    a = w.CreateEntity("A", root);
    b = w.CreateEntity("B", root);
    outsider = w.CreateEntityIn(scene, "Outsider");
    AddRecorder(root, "root");
    actor = a->AddComponent<Actor>();
    aRecorder = AddRecorder(a, "a");
    AddRecorder(b, "b");
    AddRecorder(outsider, "out");
    actor->act = act;
    actor->when = when;
    actor->root = root;
    actor->later = b;
    actor->outsider = outsider;
    actor->sibling = aRecorder;
  }
};

Lines Take() {
  Lines j = Journal();
  Journal().clear();
  return j;
}

// Only the ends of lives: a frame in between also journals starts and updates.
Lines TakeEnds() {
  Lines ends;
  for (const std::string& line : Take()) {
    if (line.ends_with(":disable") || line.ends_with(":destroy")) ends.push_back(line);
  }
  return ends;
}

// What the tear-down of Root journals: disable handlers top-down, then destroy handlers.
const Lines kTearDown{"root:disable", "actor:disable", "a:disable",   "b:disable",
                      "root:destroy", "actor:destroy", "a:destroy",   "b:destroy"};

Lines With(Lines lines, const std::string& after, const Lines& inserted) {
  auto at = std::find(lines.begin(), lines.end(), after);
  lines.insert(at + 1, inserted.begin(), inserted.end());
  return lines;
}

enum class Way { Immediately, AtEndOfFrame, WithItsScene };

struct TearDownCase {
  const char* name;
  Act act;
  When when;
  Lines expected;
};

void PrintTo(const TearDownCase& c, std::ostream* os) { *os << c.name; }

// Asking again for something a tear-down in progress will destroy anyway changes nothing; what
// handlers add to a dying entity goes with it without running; something else destroyed from a
// handler goes at once, in the middle.
const TearDownCase kTearDownCases[] = {
    {"GrowComponentsOnDisable", Act::GrowComponents, When::Disable, kTearDown},
    {"GrowComponentsOnDestroy", Act::GrowComponents, When::Destroy, kTearDown},
    {"AddChildOnDisable", Act::AddChild, When::Disable, kTearDown},
    {"AddChildOnDestroy", Act::AddChild, When::Destroy, kTearDown},
    {"DestroySiblingOnDisable", Act::DestroySibling, When::Disable, kTearDown},
    {"DestroySiblingOnDestroy", Act::DestroySibling, When::Destroy, kTearDown},
    {"DestroySelfOnDisable", Act::DestroySelf, When::Disable, kTearDown},
    {"DestroySelfOnDestroy", Act::DestroySelf, When::Destroy, kTearDown},
    {"DestroyOwnEntityOnDisable", Act::DestroyOwnEntity, When::Disable, kTearDown},
    {"DestroyOwnEntityOnDestroy", Act::DestroyOwnEntity, When::Destroy, kTearDown},
    {"DestroyRootOnDisable", Act::DestroyRoot, When::Disable, kTearDown},
    {"DestroyRootOnDestroy", Act::DestroyRoot, When::Destroy, kTearDown},
    {"DestroyLaterEntityOnDisable", Act::DestroyLaterEntity, When::Disable, kTearDown},
    {"DestroyLaterEntityOnDestroy", Act::DestroyLaterEntity, When::Destroy, kTearDown},
    {"LeaveTheSubtreeOnDisable", Act::LeaveTheSubtree, When::Disable, kTearDown},
    {"LeaveTheSubtreeOnDestroy", Act::LeaveTheSubtree, When::Destroy, kTearDown},
    {"DestroyOutsiderOnDisable", Act::DestroyOutsider, When::Disable,
     With(kTearDown, "actor:disable", {"out:disable", "out:destroy"})},
    {"DestroyOutsiderOnDestroy", Act::DestroyOutsider, When::Destroy,
     With(kTearDown, "actor:destroy", {"out:disable", "out:destroy"})},
};

class TearDown : public ::testing::TestWithParam<std::tuple<TearDownCase, Way>> {};

TEST_P(TearDown, EveryHandlerRunsOnceAndEverythingIsFreed) {
  const auto& [c, way] = GetParam();
  Journal().clear();
  World w;
  const size_t before = w.EntityCount();
  Tree tree(w, c.act, c.when);
  w.ActivateScene(tree.scene);
  Take();
  const bool outsiderGoes = c.act == Act::DestroyOutsider;

  switch (way) {
    case Way::Immediately: w.DestroyImmediate(tree.root); break;
    case Way::AtEndOfFrame:
      w.Destroy(tree.root);
      w.Frame(0.01f);
      break;
    case Way::WithItsScene: {
      // Roots go last first: the outsider before Root, which then finds it gone.
      w.DestroyScene(tree.scene);
      Lines expected{"out:disable", "out:destroy"};
      const Lines& rest = outsiderGoes ? kTearDown : c.expected;
      expected.insert(expected.end(), rest.begin(), rest.end());
      EXPECT_EQ(TakeEnds(), expected);
      EXPECT_EQ(w.EntityCount(), before);
      return;
    }
  }
  EXPECT_EQ(TakeEnds(), c.expected);
  EXPECT_EQ(w.EntityCount(), before + (outsiderGoes ? 0 : 1));
  EXPECT_EQ(w.FindEntity("Root"), nullptr);
}

std::string CaseName(const ::testing::TestParamInfo<TearDown::ParamType>& info) {
  static const char* const ways[] = {"Immediately", "AtEndOfFrame", "WithItsScene"};
  return std::string(std::get<0>(info.param).name) + "_" + ways[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Cases, TearDown,
                         ::testing::Combine(::testing::ValuesIn(kTearDownCases),
                                            ::testing::Values(Way::Immediately, Way::AtEndOfFrame,
                                                              Way::WithItsScene)),
                         CaseName);

// A destroy handler that destroys its own component again, or the entity the component is on.
TEST(ComponentTearDown, HandlersMayDestroyTheComponentOrItsEntityAgain) {
  struct Case {
    Act act;
    When when;
    Lines expected;
  };
  const Case cases[] = {
      {Act::DestroySelf, When::Disable, {"actor:disable", "actor:destroy"}},
      {Act::DestroySelf, When::Destroy, {"actor:disable", "actor:destroy"}},
      // The entity's tear-down finishes the component's own: each handler still runs once.
      {Act::DestroyOwnEntity, When::Disable, {"actor:disable", "a:disable", "actor:destroy", "a:destroy"}},
      {Act::DestroyOwnEntity, When::Destroy, {"actor:disable", "actor:destroy", "a:disable", "a:destroy"}},
  };
  for (const Case& c : cases) {
    Journal().clear();
    World w;
    Tree tree(w, c.act, c.when);
    w.ActivateScene(tree.scene);
    Take();
    w.DestroyImmediate(tree.actor);
    EXPECT_EQ(Take(), c.expected) << static_cast<int>(c.act) << " " << static_cast<int>(c.when);
  }
}

TEST(ComponentTearDown, ComponentsAddedByItsHandlersLive) {
  Journal().clear();
  World w;
  Tree tree(w, Act::GrowComponents, When::Disable);
  w.ActivateScene(tree.scene);
  Take();
  w.DestroyImmediate(tree.actor);
  const Lines j = Take();
  // Made on an active entity, they ran before their label was set.
  EXPECT_EQ(std::count(j.begin(), j.end(), "r:enable"), 16);
  EXPECT_EQ(tree.a->Components().size(), 1u + 16u);
}

// Activation walks the same lists: a creation or enable handler may destroy its component or
// its entity, or add components, and the rest of the pass goes on.
TEST(ActivationHandlers, MayDestroyWhatTheyRunOnAndThePassGoesOn) {
  struct Case {
    Act act;
    When when;
    Lines expected;
  };
  const Case cases[] = {
      // The component after a self-destroyed one is still created and enabled.
      {Act::DestroySelf, When::Create,
       {"root:create", "root:enable", "actor:create", "actor:destroy", "a:create", "a:enable", "b:create",
        "b:enable"}},
      {Act::DestroySelf, When::Enable,
       {"root:create", "root:enable", "actor:create", "actor:enable", "actor:disable", "actor:destroy", "a:create",
        "a:enable", "b:create", "b:enable"}},
      // The entity goes at once; its sibling after it still activates.
      {Act::DestroyOwnEntity, When::Create,
       {"root:create", "root:enable", "actor:create", "actor:destroy", "b:create", "b:enable"}},
      {Act::DestroyOwnEntity, When::Enable,
       {"root:create", "root:enable", "actor:create", "actor:enable", "actor:disable", "actor:destroy",
        "b:create", "b:enable"}},
      {Act::DestroyRoot, When::Enable,
       {"root:create", "root:enable", "actor:create", "actor:enable", "root:disable", "actor:disable",
        "root:destroy", "actor:destroy"}},
  };
  for (const Case& c : cases) {
    Journal().clear();
    World w;
    Tree tree(w, c.act, c.when);
    tree.outsider->SetActive(false);
    w.ActivateScene(tree.scene);
    EXPECT_EQ(Take(), c.expected) << static_cast<int>(c.act) << " " << static_cast<int>(c.when);
  }
}

TEST(ActivationHandlers, AddComponentReturnsNothingForAComponentItsCreationDestroyed) {
  struct GoesAtOnce : Component {
    void OnCreate() override { world().DestroyImmediate(this); }
  };
  World w;
  Entity* e = w.CreateEntity("e");
  EXPECT_EQ(e->AddComponent<GoesAtOnce>(), nullptr);
  EXPECT_TRUE(e->Components().empty());
}

}  // namespace
