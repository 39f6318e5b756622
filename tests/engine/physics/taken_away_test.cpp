// A handler that takes one side of a pair away while that pair's callbacks are being handed out:
// what each of two listening components on each side hears, in order. A racer (R1, R2) meets a
// piece (P1, P2); R1 takes the piece or its own racer away in its first enter, stay, collision
// enter or exit, in each of the ways game code does it.
#include <functional>
#include <utility>

#include "physics_fixture.h"

using namespace physicstest;

namespace {

using Lines = std::vector<std::string>;

enum class When { Enter, Stay, Hit, Exit };
enum class Whose { Other, Own };
enum class Way { DisableCollider, Deactivate, ReturnToPool, Destroy, DestroyAtOnce };

// Writes "<name> enter|stay|exit|hit <other collider's entity>"; runs `act` once, after
// writing, the first time it hears `when`.
class Listener : public Component {
 public:
  std::string name;
  std::vector<std::string>* log = nullptr;
  When when = When::Enter;
  std::function<void()> act;

  void OnTriggerEnter(Collider& other) override { Hear(When::Enter, "enter", other); }
  void OnTriggerStay(Collider& other) override { Hear(When::Stay, "stay", other); }
  void OnTriggerExit(Collider& other) override { Hear(When::Exit, "exit", other); }
  void OnCollisionEnter(const Collision& c) override {
    // Read everything the event hands over: a freed side shows up here under the sanitizer.
    ASSERT_NE(c.entity, nullptr);
    EXPECT_EQ(c.entity, &c.collider->entity());
    Hear(When::Hit, "hit", *c.collider);
  }

 private:
  void Hear(When what, const char* word, Collider& other) {
    log->push_back(name + " " + word + " " + other.entity().Name());
    if (what == when && act) std::exchange(act, nullptr)();
  }
};

void TakeAway(World& world, Entity& e, Entity& pool, Way way) {
  switch (way) {
    case Way::DisableCollider: e.FindComponent<BoxCollider>()->SetEnabled(false); break;
    case Way::Deactivate: e.SetActive(false); break;
    case Way::ReturnToPool:  // as the component pools do it
      e.SetParent(&pool, true);
      e.SetActive(false);
      break;
    case Way::Destroy: world.Destroy(&e); break;
    case Way::DestroyAtOnce: world.DestroyImmediate(&e); break;
  }
}

struct TakeCase {
  const char* name;
  When when;
  Whose whose;
  Way way;
  Lines heard;
  bool racerFirst = true;  // the racer was made first: its side hears each event first
};
void PrintTo(const TakeCase& c, std::ostream* os) { *os << c.name; }

class TakenAway : public PhysicsScene, public ::testing::WithParamInterface<TakeCase> {
 protected:
  Entity* Side(const std::string& name, const glm::vec3& at, bool trigger, Kind kind, const char* first,
               const char* second) {
    Entity* e = world.CreateEntity(name);
    e->transform().SetPosition(at);
    e->AddComponent<BoxCollider>()->isTrigger = trigger;
    if (kind != Kind::Static) e->AddComponent<RigidBody>()->isKinematic = kind == Kind::Kinematic;
    for (const char* n : {first, second}) {
      auto* l = e->AddComponent<Listener>();
      l->name = n;
      l->log = &log;
    }
    return e;
  }
};

TEST_P(TakenAway, LaterComponentsHearNothingMoreAndExitsGoOnlyToThoseThatHeardTheEnter) {
  const TakeCase& c = GetParam();
  Entity* pool = world.CreateEntity("Pool");
  const bool hit = c.when == When::Hit;
  // Triggers: a kinematic racer driven through a static trigger piece. Hits: a dynamic racer
  // thrown at a static solid piece.
  Entity* racer = nullptr;
  Entity* piece = nullptr;
  auto makeRacer = [&] { racer = Side("Racer", glm::vec3(0.0f), false, hit ? Kind::Dynamic : Kind::Kinematic, "R1", "R2"); };
  auto makePiece = [&] { piece = Side("Piece", glm::vec3(0, 0, 3), !hit, Kind::Static, "P1", "P2"); };
  if (c.racerFirst) makeRacer(), makePiece();
  else makePiece(), makeRacer();
  auto* r1 = racer->FindComponent<Listener>();
  r1->when = c.when;
  Entity* target = c.whose == Whose::Own ? racer : piece;
  r1->act = [this, target, pool, way = c.way] { TakeAway(world, *target, *pool, way); };

  const Ref<Entity> racerRef(racer);
  auto moveRacer = [&](float z) {
    if (Entity* r = racerRef.Get()) r->transform().SetPosition(glm::vec3(0, 0, z));
  };
  Frames(1);
  if (hit) {
    racer->FindComponent<RigidBody>()->SetVelocity(glm::vec3(0, 0, 10));
    Frames(30);
  } else {
    moveRacer(3);  // into the piece: enter and first stay
    Frames(2);
    moveRacer(10);  // out of it: exit
    Frames(2);
  }
  EXPECT_EQ(log, c.heard);
}

// The whole course with nobody taking anything away, up to the first exit (racer first).
const Lines kUntouched{"R1 enter Piece", "R2 enter Piece", "P1 enter Racer", "P2 enter Racer",
                       "R1 stay Piece",  "R2 stay Piece",  "P1 stay Racer",  "P2 stay Racer",
                       "R1 stay Piece",  "R2 stay Piece",  "P1 stay Racer",  "P2 stay Racer",
                       "R1 exit Piece"};
Lines UntouchedThen(std::initializer_list<std::string> more) {
  Lines lines = kUntouched;
  lines.insert(lines.end(), more);
  return lines;
}
// Up to R1's first stay.
Lines EnteredThen(std::initializer_list<std::string> more) {
  Lines lines{"R1 enter Piece", "R2 enter Piece", "P1 enter Racer", "P2 enter Racer", "R1 stay Piece"};
  lines.insert(lines.end(), more);
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TakenAway,
    ::testing::Values(
        // R1 takes the piece away in its enter. R2 and the piece never heard the enter: nothing
        // for them; R1 hears its exit at once, unless the piece still stands until the frame's end.
        TakeCase{"EnterOtherDisabled", When::Enter, Whose::Other, Way::DisableCollider, {"R1 enter Piece", "R1 exit Piece"}},
        TakeCase{"EnterOtherDeactivated", When::Enter, Whose::Other, Way::Deactivate, {"R1 enter Piece", "R1 exit Piece"}},
        TakeCase{"EnterOtherPooled", When::Enter, Whose::Other, Way::ReturnToPool, {"R1 enter Piece", "R1 exit Piece"}},
        TakeCase{"EnterOtherDestroyed", When::Enter, Whose::Other, Way::Destroy,
                 {"R1 enter Piece", "R2 enter Piece", "R1 stay Piece", "R2 stay Piece", "R1 exit Piece", "R2 exit Piece"}},
        TakeCase{"EnterOtherDestroyedAtOnce", When::Enter, Whose::Other, Way::DestroyAtOnce,
                 {"R1 enter Piece", "R1 exit Piece"}},
        // R1 takes its own racer away in its enter.
        TakeCase{"EnterOwnDisabled", When::Enter, Whose::Own, Way::DisableCollider, {"R1 enter Piece", "R1 exit Piece"}},
        TakeCase{"EnterOwnDeactivated", When::Enter, Whose::Own, Way::Deactivate, {"R1 enter Piece"}},
        TakeCase{"EnterOwnPooled", When::Enter, Whose::Own, Way::ReturnToPool, {"R1 enter Piece"}},
        TakeCase{"EnterOwnDestroyed", When::Enter, Whose::Own, Way::Destroy,
                 {"R1 enter Piece", "P1 enter Racer", "P2 enter Racer", "P1 stay Racer", "P2 stay Racer",
                  "P1 exit Racer", "P2 exit Racer"}},
        TakeCase{"EnterOwnDestroyedAtOnce", When::Enter, Whose::Own, Way::DestroyAtOnce, {"R1 enter Piece"}},
        // In its first stay: everyone heard the enter, so every live component hears the exit.
        TakeCase{"StayOtherDisabled", When::Stay, Whose::Other, Way::DisableCollider,
                 EnteredThen({"R1 exit Piece", "R2 exit Piece", "P1 exit Racer", "P2 exit Racer"})},
        TakeCase{"StayOtherDeactivated", When::Stay, Whose::Other, Way::Deactivate,
                 EnteredThen({"R1 exit Piece", "R2 exit Piece"})},
        TakeCase{"StayOtherPooled", When::Stay, Whose::Other, Way::ReturnToPool,
                 EnteredThen({"R1 exit Piece", "R2 exit Piece"})},
        TakeCase{"StayOtherDestroyed", When::Stay, Whose::Other, Way::Destroy,
                 EnteredThen({"R2 stay Piece", "R1 exit Piece", "R2 exit Piece"})},
        TakeCase{"StayOtherDestroyedAtOnce", When::Stay, Whose::Other, Way::DestroyAtOnce,
                 EnteredThen({"R1 exit Piece", "R2 exit Piece"})},
        TakeCase{"StayOwnDisabled", When::Stay, Whose::Own, Way::DisableCollider,
                 EnteredThen({"R1 exit Piece", "R2 exit Piece", "P1 exit Racer", "P2 exit Racer"})},
        TakeCase{"StayOwnDeactivated", When::Stay, Whose::Own, Way::Deactivate,
                 EnteredThen({"P1 exit Racer", "P2 exit Racer"})},
        TakeCase{"StayOwnPooled", When::Stay, Whose::Own, Way::ReturnToPool, EnteredThen({"P1 exit Racer", "P2 exit Racer"})},
        TakeCase{"StayOwnDestroyed", When::Stay, Whose::Own, Way::Destroy,
                 EnteredThen({"P1 stay Racer", "P2 stay Racer", "P1 exit Racer", "P2 exit Racer"})},
        TakeCase{"StayOwnDestroyedAtOnce", When::Stay, Whose::Own, Way::DestroyAtOnce,
                 EnteredThen({"P1 exit Racer", "P2 exit Racer"})},
        // In its collision enter: collisions owe no exit; whoever has not heard the hit never does.
        TakeCase{"HitOtherDisabled", When::Hit, Whose::Other, Way::DisableCollider, {"R1 hit Piece"}},
        TakeCase{"HitOtherDeactivated", When::Hit, Whose::Other, Way::Deactivate, {"R1 hit Piece"}},
        TakeCase{"HitOtherPooled", When::Hit, Whose::Other, Way::ReturnToPool, {"R1 hit Piece"}},
        TakeCase{"HitOtherDestroyed", When::Hit, Whose::Other, Way::Destroy, {"R1 hit Piece", "R2 hit Piece"}},
        TakeCase{"HitOtherDestroyedAtOnce", When::Hit, Whose::Other, Way::DestroyAtOnce, {"R1 hit Piece"}},
        TakeCase{"HitOwnDisabled", When::Hit, Whose::Own, Way::DisableCollider, {"R1 hit Piece"}},
        TakeCase{"HitOwnDeactivated", When::Hit, Whose::Own, Way::Deactivate, {"R1 hit Piece"}},
        TakeCase{"HitOwnPooled", When::Hit, Whose::Own, Way::ReturnToPool, {"R1 hit Piece"}},
        TakeCase{"HitOwnDestroyed", When::Hit, Whose::Own, Way::Destroy, {"R1 hit Piece", "P1 hit Racer", "P2 hit Racer"}},
        TakeCase{"HitOwnDestroyedAtOnce", When::Hit, Whose::Own, Way::DestroyAtOnce, {"R1 hit Piece"}},
        // In its exit: R2 still hears its exit (while the piece still exists), and so does the
        // piece's side while it is live.
        TakeCase{"ExitOtherDisabled", When::Exit, Whose::Other, Way::DisableCollider,
                 UntouchedThen({"R2 exit Piece", "P1 exit Racer", "P2 exit Racer"})},
        TakeCase{"ExitOtherDeactivated", When::Exit, Whose::Other, Way::Deactivate, UntouchedThen({"R2 exit Piece"})},
        TakeCase{"ExitOtherPooled", When::Exit, Whose::Other, Way::ReturnToPool, UntouchedThen({"R2 exit Piece"})},
        TakeCase{"ExitOtherDestroyed", When::Exit, Whose::Other, Way::Destroy, UntouchedThen({"R2 exit Piece"})},
        TakeCase{"ExitOtherDestroyedAtOnce", When::Exit, Whose::Other, Way::DestroyAtOnce, UntouchedThen({"R2 exit Piece"})},
        TakeCase{"ExitOwnDisabled", When::Exit, Whose::Own, Way::DisableCollider,
                 UntouchedThen({"R2 exit Piece", "P1 exit Racer", "P2 exit Racer"})},
        TakeCase{"ExitOwnDeactivated", When::Exit, Whose::Own, Way::Deactivate, UntouchedThen({"P1 exit Racer", "P2 exit Racer"})},
        TakeCase{"ExitOwnPooled", When::Exit, Whose::Own, Way::ReturnToPool, UntouchedThen({"P1 exit Racer", "P2 exit Racer"})},
        TakeCase{"ExitOwnDestroyed", When::Exit, Whose::Own, Way::Destroy, UntouchedThen({"P1 exit Racer", "P2 exit Racer"})},
        TakeCase{"ExitOwnDestroyedAtOnce", When::Exit, Whose::Own, Way::DestroyAtOnce,
                 UntouchedThen({"P1 exit Racer", "P2 exit Racer"})},
        // The piece made first: its side heard the whole enter before R1 acts, and hears its exit.
        TakeCase{"PieceFirstEnterOtherDisabled", When::Enter, Whose::Other, Way::DisableCollider,
                 {"P1 enter Racer", "P2 enter Racer", "R1 enter Piece", "P1 exit Racer", "P2 exit Racer", "R1 exit Piece"},
                 false},
        TakeCase{"PieceFirstEnterOtherDestroyedAtOnce", When::Enter, Whose::Other, Way::DestroyAtOnce,
                 {"P1 enter Racer", "P2 enter Racer", "R1 enter Piece", "R1 exit Piece"}, false},
        TakeCase{"PieceFirstEnterOwnDeactivated", When::Enter, Whose::Own, Way::Deactivate,
                 {"P1 enter Racer", "P2 enter Racer", "R1 enter Piece", "P1 exit Racer", "P2 exit Racer"}, false},
        TakeCase{"PieceFirstEnterOwnDestroyedAtOnce", When::Enter, Whose::Own, Way::DestroyAtOnce,
                 {"P1 enter Racer", "P2 enter Racer", "R1 enter Piece", "P1 exit Racer", "P2 exit Racer"}, false},
        TakeCase{"PieceFirstHitOtherDestroyedAtOnce", When::Hit, Whose::Other, Way::DestroyAtOnce,
                 {"P1 hit Racer", "P2 hit Racer", "R1 hit Piece"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, AnExitHeardAtOnceStillReachesLaterComponentsWhenAHandlerDestroysTheOtherSide) {
  // The piece's collider is switched off from outside any callback; R1's exit destroys the
  // piece at once, while the exits owed for it (the piece's own among them) are still being
  // handed out.
  auto listen = [this](Entity* e, const char* name) {
    auto* l = e->AddComponent<Listener>();
    l->name = name;
    l->log = &log;
    return l;
  };
  Entity* racer = world.CreateEntity("Racer");
  racer->AddComponent<BoxCollider>();
  racer->AddComponent<RigidBody>()->isKinematic = true;
  Listener* r1 = listen(racer, "R1");
  listen(racer, "R2");
  Entity* piece = world.CreateEntity("Piece");
  piece->AddComponent<BoxCollider>()->isTrigger = true;
  listen(piece, "P1");
  r1->when = When::Exit;
  r1->act = [this, piece] { world.DestroyImmediate(piece); };
  Frames(1);
  log.clear();
  piece->FindComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(log, (Lines{"R1 exit Piece", "R2 exit Piece"}));
  Frames(2);
  EXPECT_EQ(log.size(), 2u);
}

}  // namespace
