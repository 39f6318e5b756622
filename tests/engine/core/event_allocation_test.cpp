// Subscribing and unsubscribing in steady play allocates nothing: pooled pieces and pickups
// subscribe when they come out of their pool and unsubscribe when they go back, all game long.
// Its own executable, since the counting allocator replaces the global operator new.
#include <gtest/gtest.h>

#include "allocation_counter.h"
#include "core/event.h"

using namespace engine;

namespace {

struct Piece {
  int heard = 0;
  void Heard(int v) { heard += v; }
};

TEST(EventAllocations, NoneForASubscribeUnsubscribeCycleOnceWarm) {
  Event<int> event;
  std::vector<Piece> pieces(64);
  std::vector<Delegate<void(int)>> delegates;
  for (Piece& p : pieces) delegates.push_back(Delegate<void(int)>::Bind<&Piece::Heard>(&p));
  int lambdaCalls = 0;
  const auto counter = Delegate<void(int)>::From([&](int) { ++lambdaCalls; });
  // During a raise, half the pieces go back to the pool and come out again.
  const auto churn = Delegate<void(int)>::From([&](int) {
    for (size_t i = 0; i < delegates.size(); i += 2) event.Unsubscribe(delegates[i]);
    for (size_t i = 0; i < delegates.size(); i += 2) event.Subscribe(delegates[i]);
  });
  auto cycle = [&] {
    event.Subscribe(churn);
    event.Subscribe(counter);
    for (const auto& d : delegates) event.Subscribe(d);
    event.Raise(1);
    for (const auto& d : delegates) event.Unsubscribe(d);
    event.Unsubscribe(counter);
    event.Unsubscribe(churn);
  };
  cycle();  // warm: the list reaches its peak size once
  const uint64_t before = bench::Allocations();
  constexpr int kCycles = 1000;
  for (int i = 0; i < kCycles; ++i) cycle();
  const uint64_t allocations = bench::Allocations() - before;

  EXPECT_EQ(allocations, 0u) << static_cast<double>(allocations) / kCycles << " per cycle";
  EXPECT_EQ(event.SubscriberCount(), 0u);
  EXPECT_EQ(lambdaCalls, kCycles + 1);
  EXPECT_EQ(pieces[1].heard, kCycles + 1);
}

// An event subscribed to at load and raised for the first time in play (the first coin of a
// race) allocates nothing then.
TEST(EventAllocations, NoneForTheFirstRaiseAfterASubscribe) {
  Event<int> event;
  Piece piece;
  const auto heard = Delegate<void(int)>::Bind<&Piece::Heard>(&piece);
  event.Subscribe(heard);
  const uint64_t before = bench::Allocations();
  event.Raise(3);
  EXPECT_EQ(bench::Allocations() - before, 0u);
  EXPECT_EQ(piece.heard, 3);
  event.Unsubscribe(heard);
}

// An item made at load that is first subscribed to in play (a scrap item handed to a tank)
// allocates nothing then, with room reserved at load.
TEST(EventAllocations, NoneForTheFirstSubscribesWithinTheRoomReserved) {
  Event<int> event;
  event.Reserve(2);
  Piece first, second;
  const auto a = Delegate<void(int)>::Bind<&Piece::Heard>(&first);
  const auto b = Delegate<void(int)>::Bind<&Piece::Heard>(&second);
  const uint64_t before = bench::Allocations();
  event.Subscribe(a);
  event.Subscribe(b);
  event.Raise(2);
  EXPECT_EQ(bench::Allocations() - before, 0u);
  EXPECT_EQ(first.heard + second.heard, 4);
}

}  // namespace
