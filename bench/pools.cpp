// Component pools in steady play: a burst of car pieces pulled from a simple pool and pushed
// back, as a hit throws them and racers collect them. Time per burst and heap allocations per
// burst, for the whole pool (with the scene work of parenting and activation) and for its
// bookkeeping alone, which must allocate nothing once every member has been in the pool once.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include "core/world.h"
#include "game/core/component_pool.h"

namespace {

struct Piece : engine::Component, Structure::Pool_Spawner::IPoolMember {
  void OnEnterPool() override {}
  void OnExitPool() override {}
};

// Times `cycle` (one burst out of the pool and back) once every member has been out once, and
// counts the heap allocations a burst makes from then on.
template <class Cycle>
void RunBursts(benchmark::State& state, Cycle& cycle) {
  cycle();
  uint64_t bursts = 0;
  const uint64_t before = bench::Allocations();
  for (auto _ : state) {
    cycle();
    ++bursts;
  }
  state.counters["allocations_per_burst"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(bursts);
}

void BM_SimplePoolBurst(benchmark::State& state) {
  const int burst = static_cast<int>(state.range(0));
  engine::World world;
  engine::Entity* tmpl = world.CreateEntity("Piece", world.TemplateStorage());
  auto* member = tmpl->AddComponent<Piece>();
  engine::Entity* parent = world.CreateEntity("PieceParent");
  Structure::Pool_Spawner::ComponentPoolSimpleCore core(member, &parent->transform(), 2 * burst);
  Structure::Pool_Spawner::ComponentPoolSimple<Piece> pool(&core);
  std::vector<Piece*> out;
  out.reserve(static_cast<size_t>(burst));
  auto cycle = [&] {
    for (int i = 0; i < burst; ++i) out.push_back(pool.Pull());
    for (Piece* p : out) pool.Push(p);
    out.clear();
  };
  RunBursts(state, cycle);
}
BENCHMARK(BM_SimplePoolBurst)->Arg(32)->Arg(256);

void BM_SimplePoolLogicBurst(benchmark::State& state) {
  const int burst = static_cast<int>(state.range(0));
  engine::World world;
  std::vector<engine::Entity*> members;
  for (int i = 0; i < 2 * burst; ++i) members.push_back(world.CreateEntity("Piece"));
  size_t made = 0;
  Structure::Pool_Spawner::PoolLogicSimple<engine::Ref<engine::Entity>> logic(
      [&] { return engine::Ref<engine::Entity>(members[made++ % members.size()]); },
      [](engine::Ref<engine::Entity>) {}, [](engine::Ref<engine::Entity>) {}, 2 * burst);
  logic.CreateMultiple(2 * burst);
  std::vector<engine::Ref<engine::Entity>> out;
  out.reserve(static_cast<size_t>(burst));
  auto cycle = [&] {
    for (int i = 0; i < burst; ++i) out.push_back(logic.Pull());
    for (const auto& m : out) logic.Push(m);
    out.clear();
  };
  RunBursts(state, cycle);
}
BENCHMARK(BM_SimplePoolLogicBurst)->Arg(32)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
