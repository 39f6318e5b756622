/*
 * Runs component pools against a real World and checks which member a pull returns, when a clone
 * is made instead and what the counts report. Simple pools come from a PoolsManager whose list is
 * filled while its entity is inactive and built on activation; typed pools are built straight from
 * a keyed core and used through a wrapper. A simple pool hands out its newest free member first,
 * clones its template when none is free, and parks pushed members inactive under a parent entity.
 * World::Destroy only marks its target; the removal comes with the next World::Frame, which is why
 * frames are run between destroying and checking.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/log.h"
#include "game/core/pools_manager.h"

using namespace engine;
using namespace Structure::Pool_Spawner;

namespace {

struct Piece : Component, IPoolMember {
  int entered = 0, exited = 0;
  // Sampled inside the callback, so a test can tell whether the pool notifies a member before or
  // after deactivating it.
  bool activeWhenEntered = false;
  void OnEnterPool() override {
    ++entered;
    activeWhenEntered = entity().ActiveInHierarchy();
  }
  void OnExitPool() override { ++exited; }
};

using Shape = int;
namespace Shapes {
constexpr Shape Cube = 0, Ball = 1;
}
// The pool key is whatever shape holds, so a test must set it on the template before building the
// pool core.
struct Shaped : Component, IPoolMemberWithType<Shape> {
  Shape shape = Shapes::Cube;
  static void DeclareFields(FieldList<Shaped>& f) { f.Add("shape", &Shaped::shape); }
  Shape TypeForPool() const override { return shape; }
  void OnEnterPool() override {}
  void OnExitPool() override {}
};
// Not an IPoolMember, so a template holding only this gives a pool nothing to manage.
struct Plain : Component {};

class Pools : public ::testing::Test {
 protected:
  void SetUp() override {
    // The templates name their components by string, so both types have to be registered before a
    // template is loaded.
    TypeRegistry::Global().Register<Piece>();
    TypeRegistry::Global().Register<Plain>();
    // The process id keeps test processes running at the same time out of each other's files.
    root_ = std::filesystem::temp_directory_path() / ("scraprush-pools-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "templates");
    // Plain comes first so that the pool member is not in slot 0, and the position is off the
    // origin so that a pulled clone can be checked against it.
    std::ofstream(root_ / "templates/piece.json")
        << R"({"name": "Piece", "position": [0, 1, 0], "components": [{"type": "Plain"}, {"type": "Piece"}]})";
    std::ofstream(root_ / "templates/plain.json") << R"({"name": "Plain", "components": [{"type": "Plain"}]})";
    w.assets().SetRoot(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // stock is the number of clones made at start. Zero is valid: the pool exists but is empty, and
  // its first pull makes a clone.
  PoolsManager* MakeManager(int stock) {
    Entity* e = w.CreateEntity("Managers");
    // Activation is what builds the pools from the list, so the entity stays inactive until the
    // entry has been added.
    e->SetActive(false);
    auto* m = e->AddComponent<PoolsManager>();
    LoadErrors errors;
    SimpleSpawnObjects entry;
    entry.spawnObject = AssetRef<EntityTemplate>("templates/piece.json",
                                                 w.assets().Load<EntityTemplate>("templates/piece.json", errors));
    entry.spawnCountOnStart = stock;
    m->simpleSpawnObjects.push_back(entry);
    e->SetActive(true);
    return m;
  }

  std::filesystem::path root_;
  World w;
};

// A stock of 2 pushes Piece0 and then Piece1, so the pulls return Piece1, Piece0 and, with nothing
// left, a clone whose number carries on at 2.
TEST_F(Pools, LastPushedComesOutFirstAndAnEmptyPullClones) {
  PoolsManager* m = MakeManager(2);
  auto pool = m->GetMyPoolSimple<Piece>();
  ASSERT_TRUE(pool);
  // Waiting members sit under a child of the manager's entity, named after the template with
  // "Parent" appended.
  Entity* parent = w.FindEntity("Managers/PieceParent");
  ASSERT_NE(parent, nullptr);
  ASSERT_EQ(parent->Children().size(), 2u);
  EXPECT_EQ(parent->Children()[0]->Name(), "Piece0");
  EXPECT_FALSE(parent->Children()[0]->ActiveSelf());

  Piece* a = pool.Pull();
  Piece* b = pool.Pull();
  Piece* c = pool.Pull();
  EXPECT_EQ(a->entity().Name(), "Piece1");  // the last pushed at build time
  EXPECT_EQ(b->entity().Name(), "Piece0");
  EXPECT_EQ(c->entity().Name(), "Piece2");  // a new clone...
  EXPECT_EQ(c->exited, 0);                  // ...that skips the exit callback
  EXPECT_EQ(a->exited, 1);
  EXPECT_TRUE(a->entity().ActiveInHierarchy());
  // A pulled member is detached from the parking parent and becomes a root entity.
  EXPECT_EQ(a->entity().Parent(), nullptr);
  EXPECT_EQ(a->entity().transform().Position(), glm::vec3(0, 1, 0));
}

TEST_F(Pools, PushParksUnderTheParentKeepingTheWorldPosition) {
  PoolsManager* m = MakeManager(0);
  auto pool = m->GetMyPoolSimple<Piece>();
  Piece* p = pool.Pull();
  EXPECT_EQ(p->entity().Name(), "Piece0");
  p->entity().transform().SetPosition({5, 0, 2});
  pool.Push(p);
  EXPECT_TRUE(p->activeWhenEntered);  // told while still active
  EXPECT_FALSE(p->entity().ActiveSelf());
  EXPECT_EQ(p->entity().Parent()->Name(), "PieceParent");
  EXPECT_EQ(p->entity().transform().Position(), glm::vec3(5, 0, 2));
  EXPECT_EQ(pool.Pull(), p);  // the pool grew by the one member
  // Pulling does not put the member back at the template's 0, 1, 0; it comes out where it was
  // pushed, so the caller has to place it.
  EXPECT_EQ(p->entity().transform().Position(), glm::vec3(5, 0, 2));
}

// The list is built in order and ends at the first bad entry. Here the first piece gets its pool,
// the plain template logs the error and the third entry is never reached, which leaves one parent
// and one log line.
TEST_F(Pools, TemplateWithoutMemberStopsTheListWithAnError) {
  std::vector<std::string> lines;
  // The sink is global and the lambda refers to the local vector, so the previous sink has to be
  // back in place before the vector goes out of scope.
  auto previous = Log::SetSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
  Entity* e = w.CreateEntity("Managers");
  e->SetActive(false);
  auto* m = e->AddComponent<PoolsManager>();
  LoadErrors errors;
  for (const char* path : {"templates/piece.json", "templates/plain.json", "templates/piece.json"}) {
    SimpleSpawnObjects entry;
    entry.spawnObject = AssetRef<EntityTemplate>(path, w.assets().Load<EntityTemplate>(path, errors));
    m->simpleSpawnObjects.push_back(entry);
  }
  e->SetActive(true);
  Log::SetSink(previous);
  EXPECT_EQ(lines, (std::vector<std::string>{"IPoolMember Yok"}));
  EXPECT_TRUE(m->GetMyPoolSimple<Piece>());   // the first entry was built
  EXPECT_FALSE(m->GetMyPoolSimple<Plain>());  // nothing for a type without a pool
  EXPECT_EQ(e->Children().size(), 1u);
}

TEST_F(Pools, TypedPoolHandsOutByKeyAndCreatesWhenAllAreOut) {
  Entity* holder = w.TemplateStorage();
  Entity* cubeT = w.CreateEntity("Cube", holder);
  Entity* ballT = w.CreateEntity("Ball", holder);
  cubeT->AddComponent<Shaped>()->shape = Shapes::Cube;
  ballT->AddComponent<Shaped>()->shape = Shapes::Ball;
  Entity* parent = w.CreateEntity("ShapesParent");
  // The last argument is the stock for each template: two templates with 1 each give the two
  // children expected below.
  ComponentPoolTypeInvolvedKeyed<Shape> core({cubeT->FindComponent<Shaped>(), ballT->FindComponent<Shaped>()},
                                             typeid(Shaped), &parent->transform(), 1);
  // The wrapper is given the core's address, so the core is declared first and outlives it.
  ComponentPoolTypeInvolved<Shaped, Shape> pool(&core);
  EXPECT_EQ(parent->Children().size(), 2u);
  // A typed pull is asked for with a member, not a key; GetSpecificType turns the key into the
  // member to pass.
  Shaped* ballTemplate = pool.GetSpecificType(Shapes::Ball);
  ASSERT_NE(ballTemplate, nullptr);
  Shaped* first = pool.Pull(ballTemplate);
  EXPECT_EQ(first->shape, Shapes::Ball);
  EXPECT_EQ(pool.GetActiveObjectsCount(), 1);
  Shaped* second = pool.Pull(ballTemplate);  // none free: a new one, counted as handed out
  EXPECT_NE(second, first);
  EXPECT_EQ(second->shape, Shapes::Ball);
  EXPECT_EQ(pool.GetActiveObjectsCount(), 2);
  pool.Push(first);
  EXPECT_EQ(pool.GetActiveObjectsCount(), 1);
  // The pushed ball is the only free one of its key, so it is reused and no third one is cloned.
  EXPECT_EQ(pool.Pull(ballTemplate), first);
}

}  // namespace

namespace {

struct Marker : Component {};
// Marks its entity's Piece for destruction when it is created: a clone that loses its member.
struct Spoiler : Component {
  void OnCreate() override {
    if (Piece* p = entity().FindComponent<Piece>()) world().Destroy(p);
  }
};

// The pool hands out the clone's own counterpart of the template's member, whatever else the
// template holds, or nothing (with an error) when the clone has none.
TEST_F(Pools, ClonesMemberIsMatchedByTypeNotBySlot) {
  TypeRegistry::Global().Register<Marker>();
  TypeRegistry::Global().Register<Spoiler>();
  struct Case {
    const char* name;
    const char* components;
    bool destroyFirstOnTemplate;  // its first component is going when the pool is built
    bool handedOut;
  };
  // In the second case the template's slots are Plain 0, Piece 1, Marker 2, while the clone has
  // Piece 0, Marker 1. Taking the template's slot 1 on the clone would therefore give the Marker,
  // so the match has to go by type.
  const Case cases[] = {
      {"plain", R"([{"type": "Plain"}, {"type": "Piece"}])", false, true},
      // The clone skips the going component: one slot shorter than the template.
      {"template component going", R"([{"type": "Plain"}, {"type": "Piece"}, {"type": "Marker"}])", true, true},
      {"member lost on the clone", R"([{"type": "Piece"}, {"type": "Spoiler"}, {"type": "Marker"}])", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case rewrites the same file, so each gets its own World, with no template loaded from
    // the case before.
    World world;
    world.assets().SetRoot(root_);
    std::ofstream(root_ / "templates/case.json") << R"({"name": "Case", "components": )" << c.components << "}";
    LoadErrors errors;
    auto tmpl = world.assets().Load<EntityTemplate>("templates/case.json", errors);
    ASSERT_TRUE(tmpl && tmpl->Root()) << errors.Format();
    // This only marks the component. No frame runs before the pool is built, so the build meets a
    // template that still lists it.
    if (c.destroyFirstOnTemplate) world.Destroy(tmpl->Root()->Components()[0].get());

    std::vector<std::string> lines;
    auto previous = Log::SetSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
    Entity* e = world.CreateEntity("Managers");
    e->SetActive(false);
    auto* m = e->AddComponent<PoolsManager>();
    SimpleSpawnObjects entry;
    entry.spawnObject = AssetRef<EntityTemplate>("templates/case.json", tmpl);
    entry.spawnCountOnStart = 1;
    m->simpleSpawnObjects.push_back(entry);
    e->SetActive(true);
    auto pool = m->GetMyPoolSimple<Piece>();
    ASSERT_TRUE(pool);
    Piece* first = pool.Pull();
    // Finishes the pending destruction. The stock of 1 is used up by then, so the next pull clones
    // a template whose slots have moved: Piece is now in slot 0 instead of 1.
    world.Frame(0.016f);
    Piece* second = pool.Pull();  // a clone made after the going component has gone
    Log::SetSink(previous);
    for (Piece* p : {first, second}) {
      if (c.handedOut) {
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->IsDestroying());
        EXPECT_EQ(p->entity().Parent(), nullptr);
        // A prefix test, since the number after the template's name differs between the two
        // members.
        EXPECT_EQ(p->entity().Name().rfind("Case", 0), 0u);
      } else {
        EXPECT_EQ(p, nullptr);
      }
    }
    if (!c.handedOut) {
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0], "pool member missing on its clone of Case");
    }
  }
}

TEST_F(Pools, SimplePoolHoldsAMemberOnceAndSkipsDestroyedOnes) {
  PoolsManager* m = MakeManager(2);
  auto pool = m->GetMyPoolSimple<Piece>();
  Piece* a = pool.Pull();  // Piece1
  pool.Push(a);
  // Were it stored twice, two later pulls would hand the same member to two users.
  pool.Push(a);  // already free: ignored
  EXPECT_EQ(a->entered, 2);  // at creation and at the first push only
  EXPECT_EQ(pool.Pull(), a);
  Piece* b = pool.Pull();
  EXPECT_NE(b, a);
  EXPECT_EQ(b->entity().Name(), "Piece0");

  pool.Push(a);
  // Pushed last, so b is the next to come out; destroying it makes the pull meet the dead member
  // before it reaches a.
  pool.Push(b);
  w.Destroy(&b->entity());  // destroyed while free
  w.Frame(0.016f);
  EXPECT_EQ(pool.Pull(), a);
  Piece* c = pool.Pull();  // the destroyed one is skipped: a new clone
  ASSERT_NE(c, nullptr);
  // Numbers are not reused: the destroyed member was Piece0, yet the new clone takes 2.
  EXPECT_EQ(c->entity().Name(), "Piece2");
}

TEST_F(Pools, TypedPoolHoldsAMemberOnceAndSkipsDestroyedOnes) {
  Entity* holder = w.TemplateStorage();
  Entity* cubeT = w.CreateEntity("Cube", holder);
  Entity* ballT = w.CreateEntity("Ball", holder);
  cubeT->AddComponent<Shaped>()->shape = Shapes::Cube;
  ballT->AddComponent<Shaped>()->shape = Shapes::Ball;
  Entity* parent = w.CreateEntity("ShapesParent");
  ComponentPoolTypeInvolvedKeyed<Shape> core({cubeT->FindComponent<Shaped>(), ballT->FindComponent<Shaped>()},
                                             typeid(Shaped), &parent->transform(), 1);
  ComponentPoolTypeInvolved<Shaped, Shape> pool(&core);
  Shaped* ball = pool.GetSpecificType(Shapes::Ball);

  Shaped* first = pool.Pull(ball);
  pool.Push(first);
  pool.Push(first);  // already free: ignored
  // The ignored push must leave the count alone too; counted twice, it would stand at -1.
  EXPECT_EQ(pool.GetActiveObjectsCount(), 0);
  EXPECT_EQ(pool.Pull(ball), first);
  Shaped* second = pool.Pull(ball);
  EXPECT_NE(second, first);
  EXPECT_EQ(pool.GetActiveObjectsCount(), 2);

  // Leaves only second handed out. The pull below passes over the destroyed ball and clones third,
  // which brings the count back to 2.
  pool.Push(first);
  w.Destroy(&first->entity());  // free, then destroyed
  w.Frame(0.016f);
  Shaped* third = pool.Pull(ball);  // the destroyed one is skipped: a new clone
  ASSERT_NE(third, nullptr);
  EXPECT_NE(third, second);
  EXPECT_EQ(third->shape, Shapes::Ball);
  EXPECT_EQ(pool.GetActiveObjectsCount(), 2);
  w.Destroy(&second->entity());  // handed out, then destroyed: no longer counted
  w.Frame(0.016f);
  // The count drops from 2 to 1 without a push, because a destroyed member stops counting as
  // handed out.
  EXPECT_EQ(pool.GetActiveObjectsCount(), 1);
  Shaped* cube = pool.Pull(pool.GetSpecificType(Shapes::Cube));  // the other key is untouched
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->entity().Parent(), nullptr);
}

}  // namespace

namespace {

// A manager made in code skips the loading checks; its build meets the same rule on stocks.
TEST_F(Pools, StockBeyondTheLimitBuildsNoPoolAndSaysWhy) {
  std::vector<std::string> lines;
  auto previous = Log::SetSink([&](LogLevel, std::string_view m) { lines.emplace_back(m); });
  // Activation inside MakeManager does the build and logs, so the sink is already in place here.
  // The stock is refused outright, not cut down to 10000.
  PoolsManager* m = MakeManager(1000000000);
  Log::SetSink(previous);
  EXPECT_FALSE(m->GetMyPoolSimple<Piece>());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "simpleSpawnObjects[0].spawnCountOnStart: 1000000000 is more than the 10000 members a pool "
                       "may make at start"}));
  // The refusal comes before anything is created, so not even the parking parent exists.
  EXPECT_EQ(w.FindEntity("Managers")->Children().size(), 0u);
}

}  // namespace

namespace {

// What tools read of the pools: members made, waiting and handed out.
TEST_F(Pools, StatesCountWhatEachPoolMadeHoldsAndHandedOut) {
  PoolsManager* m = MakeManager(2);
  auto pool = m->GetMyPoolSimple<Piece>();
  // Returns made, free and out in that order, after checking that the manager reports exactly one
  // untyped pool.
  auto counts = [&] {
    const std::vector<PoolsManager::PoolState> states = m->PoolStates();
    EXPECT_EQ(states.size(), 1u);
    EXPECT_EQ(states.at(0).name, "Piece");
    EXPECT_FALSE(states.at(0).typed);
    const PoolCounts c = states.at(0).counts;
    return std::vector<int>{c.made, c.free, c.out};
  };
  EXPECT_EQ(counts(), (std::vector<int>{2, 2, 0}));
  Piece* a = pool.Pull();
  pool.Pull();
  pool.Pull();  // the third is a new clone
  EXPECT_EQ(counts(), (std::vector<int>{3, 0, 3}));
  pool.Push(a);
  // A push moves one member from out to free and leaves made at 3; while nothing is destroyed,
  // made equals free plus out.
  EXPECT_EQ(counts(), (std::vector<int>{3, 1, 2}));
}

TEST_F(Pools, TypedCountsLeaveOutMembersThatAreGone) {
  Entity* holder = w.TemplateStorage();
  Entity* cubeT = w.CreateEntity("Cube", holder);
  cubeT->AddComponent<Shaped>()->shape = Shapes::Cube;
  Entity* parent = w.CreateEntity("ShapesParent");
  ComponentPoolTypeInvolvedKeyed<Shape> core({cubeT->FindComponent<Shaped>()}, typeid(Shaped), &parent->transform(), 2);
  ComponentPoolTypeInvolved<Shaped, Shape> pool(&core);
  auto counts = [&] { return std::vector<int>{core.Counts().made, core.Counts().free, core.Counts().out}; };
  EXPECT_EQ(counts(), (std::vector<int>{2, 2, 0}));
  Shaped* cube = pool.Pull(pool.GetSpecificType(Shapes::Cube));
  EXPECT_EQ(counts(), (std::vector<int>{2, 1, 1}));
  w.Destroy(&cube->entity());
  w.Frame(0.0f);  // destruction happens at the frame's end
  // made counts members ever created, so it stays at 2 when one is destroyed, and free plus out no
  // longer adds up to it.
  EXPECT_EQ(counts(), (std::vector<int>{2, 1, 0}));
}

}  // namespace
