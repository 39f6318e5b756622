// Physics figure: a shower of N car pieces (BM_PieceShower/N; 300 is the target's), thrown at
// once from one crash point onto the road (each a 0.34 x 0.2 x 0.26 box of 1 kg flung outward
// and up, spinning), with six racers' trigger volumes driving through where they land. Layers as
// the game sets them: pieces meet the road, not each other nor the racers' bodies. The figure is
// the slowest single step from the throw until the pieces lie still, beside the mean, and the
// mean per piece, to show how the cost grows with the shower; BM_PieceShowerAllPairs lets every
// piece meet every other, for comparison. Steps are timed in this thread's CPU time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <time.h>
#include <cmath>
#include <vector>

#include "core/entity.h"
#include "core/world.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"
#include "physics/shape_colliders.h"

namespace {
using namespace engine;

constexpr float kStep = 0.02f;

// This thread's CPU time: a busy machine's other work does not count in a step.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}
constexpr int kRoadLayer = 0, kRacerLayer = 1, kPieceLayer = 5;

// Racer i at `t` seconds after the throw: six abreast, driving through the shower at 8 m/s.
glm::vec3 RacerAt(int i, float t) { return glm::vec3(-5.0f + 2.0f * static_cast<float>(i), 0.65f, -10.0f + 8.0f * t); }

void Shower(benchmark::State& state, bool piecesMeet) {
  const int pieceCount = static_cast<int>(state.range(0));
  double worst = 0, total = 0;
  int steps = 0, awakeAtEnd = 0, worstAt = 0;
  for (auto _ : state) {
    state.PauseTiming();
    World world;
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    physics.SetGravity(glm::vec3(0, -12.0f, 0));
    CollisionMatrix matrix;
    matrix.SetCollides(kPieceLayer, kPieceLayer, piecesMeet);
    matrix.SetCollides(kPieceLayer, kRacerLayer, false);
    physics.SetMatrix(matrix);
    Entity* ground = world.CreateEntity("Road");
    ground->SetLayer(kRoadLayer);
    ground->transform().SetPosition(glm::vec3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = glm::vec3(14, 1, 200);
    std::vector<Entity*> racers;
    for (int i = 0; i < 6; ++i) {
      Entity* e = world.CreateEntity("Racer");
      e->SetLayer(kRacerLayer);
      e->transform().SetPosition(RacerAt(i, 0));  // where it drives from
      auto* box = e->AddComponent<BoxCollider>();
      box->size = glm::vec3(1.0f, 1.3f, 1.3f);
      box->isTrigger = true;
      e->AddComponent<RigidBody>()->isKinematic = true;
      racers.push_back(e);
    }
    std::vector<RigidBody*> pieces;
    for (int i = 0; i < pieceCount; ++i) {
      Entity* e = world.CreateEntity("Piece");
      e->SetLayer(kPieceLayer);
      const float a = static_cast<float>(i) * 2.39996f;  // golden angle: an even spray
      const float r = 0.2f + 0.6f * static_cast<float>(i % 7) / 7.0f;
      e->transform().SetPosition(glm::vec3(r * std::cos(a), 0.8f + 0.05f * static_cast<float>(i % 5), r * std::sin(a)));
      e->AddComponent<BoxCollider>()->size = glm::vec3(0.34f, 0.2f, 0.26f);
      auto* body = e->AddComponent<RigidBody>();
      pieces.push_back(body);
    }
    physics.Step(kStep);  // the pieces enter the world
    for (int i = 0; i < pieceCount; ++i) {
      const float a = static_cast<float>(i) * 2.39996f;
      pieces[i]->SetVelocity(glm::vec3(4.0f * std::cos(a), 5.0f + static_cast<float>(i % 3), 4.0f * std::sin(a)));
      pieces[i]->SetAngularVelocity(glm::vec3(3.0f, static_cast<float>(i % 5), 1.5f));
    }
    state.ResumeTiming();
    for (int s = 0; s < 250; ++s) {  // five seconds: thrown, landed, at rest
      const float t = static_cast<float>(s) * kStep;
      for (size_t i = 0; i < racers.size(); ++i) racers[i]->transform().SetPosition(RacerAt(static_cast<int>(i), t));
      const double t0 = ThreadSeconds();
      physics.Step(kStep);
      const double seconds = ThreadSeconds() - t0;
      if (seconds > worst) worst = seconds, worstAt = s;
      total += seconds;
      ++steps;
    }
    awakeAtEnd = static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [](RigidBody* b) { return b->IsAwake(); }));
  }
  state.counters["worst_step_ms"] = worst * 1e3;
  state.counters["mean_step_ms"] = total / std::max(steps, 1) * 1e3;
  state.counters["mean_step_us_per_piece"] = total / std::max(steps, 1) * 1e6 / pieceCount;
  state.SetComplexityN(pieceCount);
  state.counters["awake_at_end"] = awakeAtEnd;
  state.counters["worst_step_index"] = worstAt;  // steps after the throw
}
void BM_PieceShower(benchmark::State& state) { Shower(state, false); }
void BM_PieceShowerAllPairs(benchmark::State& state) { Shower(state, true); }
BENCHMARK(BM_PieceShower)->Arg(100)->Arg(300)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_PieceShowerAllPairs)->Arg(100)->Arg(300)->Iterations(3)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
