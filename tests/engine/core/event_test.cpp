// Raising an event while its subscribers change: removed ones are skipped, added ones wait for
// the next raise, subscribers that are entities' components and went away are skipped, and an
// event that goes away during its own raise stops there.
#include <gtest/gtest.h>

#include <memory>

#include "core/event.h"
#include "test_components.h"

using namespace engine;

namespace {

using Lines = std::vector<std::string>;
using IntEvent = Event<int>;
using IntDelegate = Delegate<void(int)>;

struct Listener {
  Lines* out;
  std::string name;
  void Heard(int v) { out->push_back(name + std::to_string(v)); }
};

TEST(EventRaise, SkipsSubscribersRemovedDuringTheRaiseEvenWhenFreed) {
  IntEvent event;
  Lines out;
  auto doomed = std::make_unique<Listener>(Listener{&out, "doomed"});
  Listener after{&out, "after"};
  // The first subscriber takes the second one away and frees it, as a pooled piece would.
  auto remover = IntDelegate::From([&](int v) {
    out.push_back("remover" + std::to_string(v));
    event.Unsubscribe(IntDelegate::Bind<&Listener::Heard>(doomed.get()));
    doomed.reset();
  });
  event.Subscribe(remover);
  event.Subscribe(IntDelegate::Bind<&Listener::Heard>(doomed.get()));
  event.Subscribe(IntDelegate::Bind<&Listener::Heard>(&after));
  event.Raise(1);
  EXPECT_EQ(out, (Lines{"remover1", "after1"}));
  EXPECT_EQ(event.SubscriberCount(), 2u);
}

TEST(EventRaise, SubscribersAddedDuringARaiseWaitForTheNext) {
  IntEvent event;
  Lines out;
  Listener late{&out, "late"};
  int adds = 0;
  auto adder = IntDelegate::From([&](int v) {
    out.push_back("adder" + std::to_string(v));
    if (adds++ < 1) {
      // Enough to move the list: the raise in progress must not read the old block.
      for (int i = 0; i < 32; ++i) event.Subscribe(IntDelegate::Bind<&Listener::Heard>(&late));
    }
  });
  event.Subscribe(adder);
  event.Raise(1);
  EXPECT_EQ(out, (Lines{"adder1"}));
  out.clear();
  event.Raise(2);
  EXPECT_EQ(out.size(), 33u);
  EXPECT_EQ(out.front(), "adder2");
  EXPECT_EQ(out.back(), "late2");
}

TEST(EventRaise, ANestedRaiseSeesTheListAsItWasWhenItBegan) {
  IntEvent event;
  Lines out;
  Listener a{&out, "a"}, b{&out, "b"};
  auto outer = IntDelegate::From([&](int v) {
    out.push_back("outer" + std::to_string(v));
    if (v == 1) {
      event.Subscribe(IntDelegate::Bind<&Listener::Heard>(&b));  // before the inner raise: it hears it
      event.Raise(2);
    }
  });
  event.Subscribe(outer);
  event.Subscribe(IntDelegate::Bind<&Listener::Heard>(&a));
  // The inner raise's subscriber takes `a` away, which the outer raise has not reached yet.
  auto remover = IntDelegate::From([&](int v) {
    if (v == 2) event.Unsubscribe(IntDelegate::Bind<&Listener::Heard>(&a));
  });
  event.Subscribe(remover);
  event.Raise(1);
  EXPECT_EQ(out, (Lines{"outer1", "outer2", "a2", "b2"}));
  EXPECT_EQ(event.SubscriberCount(), 3u);
}

struct HearingComponent : Component {
  Lines* out = nullptr;
  void Heard(int v) { out->push_back(entity().Name() + std::to_string(v)); }
};

TEST(EventRaise, SkipsComponentsThatWereFreedWithoutUnsubscribing) {
  World w;
  IntEvent event;
  Lines out;
  auto* first = w.CreateEntity("first")->AddComponent<HearingComponent>();
  auto* second = w.CreateEntity("second")->AddComponent<HearingComponent>();
  auto* third = w.CreateEntity("third")->AddComponent<HearingComponent>();
  for (HearingComponent* c : {first, second, third}) {
    c->out = &out;
    event.Subscribe(IntDelegate::Bind<&HearingComponent::Heard>(c));
  }
  // Freed between raises...
  w.DestroyImmediate(&first->entity());
  // ...and during one, by a subscriber before it.
  auto killer = IntDelegate::From([&](int) { w.DestroyImmediate(&third->entity()); });
  event.Subscribe(killer);
  event.Unsubscribe(IntDelegate::Bind<&HearingComponent::Heard>(third));
  event.Subscribe(IntDelegate::Bind<&HearingComponent::Heard>(third));  // now after the killer
  event.Raise(1);
  EXPECT_EQ(out, (Lines{"second1"}));
  // The freed ones are dropped from the list as the raise meets them.
  EXPECT_EQ(event.SubscriberCount(), 2u);
}

TEST(EventRaise, StopsWhenTheEventGoesAwayDuringItsRaise) {
  Lines out;
  Listener after{&out, "after"};
  auto event = std::make_unique<IntEvent>();
  event->Subscribe(IntDelegate::From([&](int) {
    out.push_back("owner goes");
    event.reset();  // as a button destroyed by its own click handler takes its event along
  }));
  event->Subscribe(IntDelegate::Bind<&Listener::Heard>(&after));
  event->Raise(1);
  EXPECT_EQ(out, (Lines{"owner goes"}));
}

TEST(EventRaise, ClearingDuringARaiseSkipsTheRest) {
  IntEvent event;
  Lines out;
  Listener after{&out, "after"};
  event.Subscribe(IntDelegate::From([&](int) { event.Clear(); }));
  event.Subscribe(IntDelegate::Bind<&Listener::Heard>(&after));
  event.Raise(1);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(event.SubscriberCount(), 0u);
  event.Subscribe(IntDelegate::Bind<&Listener::Heard>(&after));
  event.Raise(2);
  EXPECT_EQ(out, (Lines{"after2"}));
}

}  // namespace
