// Physics figures: one fixed step of 2,000 dynamic boxes falling onto a static ground and
// settling there, while 50 kinematic trigger volumes (moved by their transforms, as racers are)
// sweep back and forth through them and report their trigger callbacks; and reading where all
// of them are drawn between steps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "allocation_counter.h"
#include "core/entity.h"
#include "core/world.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"
#include "physics/shape_colliders.h"

namespace {
using namespace engine;

struct Counter : Component {
  long long* events = nullptr;
  void OnTriggerEnter(Collider&) override { ++*events; }
  void OnTriggerStay(Collider&) override { ++*events; }
  void OnTriggerExit(Collider&) override { ++*events; }
};

class BoxField {
 public:
  static constexpr float kStep = 0.02f;

  BoxField() {
    physics.SetGravity(glm::vec3(0, -9.81f, 0));
    Entity* ground = world.CreateEntity("Ground");
    ground->transform().SetPosition(glm::vec3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = glm::vec3(200, 1, 200);
    // 2,000 boxes over a 50 x 40 grid, dropped from 1 to 6 units up so they land one after another.
    for (int i = 0; i < 2000; ++i) {
      Entity* e = world.CreateEntity("Box");
      const float x = static_cast<float>(i % 50) * 1.6f - 40.0f;
      const float z = static_cast<float>(i / 50) * 1.6f - 32.0f;
      const float y = 1.0f + static_cast<float>((i * 7) % 11) * 0.5f;
      e->transform().SetPosition(glm::vec3(x, y, z));
      e->transform().SetEulerAngles(glm::vec3(0, static_cast<float>((i * 13) % 90), 0));
      e->AddComponent<BoxCollider>();
      e->AddComponent<RigidBody>();
    }
    // 50 trigger volumes crossing the field along x at 8 units/s, each in its own lane.
    for (int i = 0; i < 50; ++i) {
      Entity* e = world.CreateEntity("Volume");
      auto* box = e->AddComponent<BoxCollider>();
      box->size = glm::vec3(2.0f);
      box->isTrigger = true;
      e->AddComponent<RigidBody>()->isKinematic = true;
      e->AddComponent<Counter>()->events = &events;
      volumes.push_back(e);
    }
    MoveVolumes();
  }

  void MoveVolumes() {
    const float t = static_cast<float>(steps) * kStep;
    for (size_t i = 0; i < volumes.size(); ++i) {
      const float phase = static_cast<float>(i) * 0.37f;
      const float x = 40.0f * std::sin(t * 0.2f + phase);  // up to 8 units/s
      volumes[i]->transform().SetPosition(glm::vec3(x, 1.0f, static_cast<float>(i) * 1.28f - 32.0f));
    }
  }

  // One step as the frame runs it, with the volumes moved first; returns its seconds.
  double Step() {
    MoveVolumes();
    const auto start = std::chrono::steady_clock::now();
    physics.Step(kStep);
    const auto end = std::chrono::steady_clock::now();
    ++steps;
    return std::chrono::duration<double>(end - start).count();
  }

  World world;
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  std::vector<Entity*> volumes;
  long long events = 0;
  int steps = 0;
};

void Report(benchmark::State& state, const BoxField& field, double worst) {
  int awake = 0;
  for (const auto& root : field.world.Roots(field.world.ActiveScene())) {
    if (auto* body = root->FindComponent<RigidBody>(); body && body->IsAwake()) ++awake;
  }
  state.counters["awake_boxes"] = awake;
  state.counters["worst_ms"] = worst * 1e3;
  state.counters["trigger_events_per_step"] = static_cast<double>(field.events) / std::max(1, field.steps);
  state.counters["trigger_pairs"] = static_cast<double>(field.physics.TriggerPairCount());
}

// One timed step per iteration; the slowest single step is reported beside the mean.
void TimeSteps(benchmark::State& state, BoxField& field) {
  double worst = 0;
  for (auto _ : state) {
    const double seconds = field.Step();
    worst = std::max(worst, seconds);
    state.SetIterationTime(seconds);
  }
  Report(state, field, worst);
}

// The first 6 seconds: every box falls, lands and comes to rest (300 steps, one per iteration).
void BM_PhysicsStep_FallingAndSettling(benchmark::State& state) {
  BoxField field;
  TimeSteps(state, field);
}
BENCHMARK(BM_PhysicsStep_FallingAndSettling)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

// Afterwards: the boxes at rest, the volumes still moving through them.
void BM_PhysicsStep_Settled(benchmark::State& state) {
  BoxField field;
  for (int i = 0; i < 400; ++i) field.Step();
  field.events = 0;
  field.steps = 0;
  TimeSteps(state, field);
}
BENCHMARK(BM_PhysicsStep_Settled)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMillisecond);

// The drawn pose of every box and volume, as a frame's drawing reads them, while the boxes are
// still falling (each one moved in the last step) or at rest; with allocations per read.
void DrawnPoses(benchmark::State& state, int stepsFirst) {
  BoxField field;
  for (int i = 0; i < stepsFirst; ++i) field.Step();
  const auto& roots = field.world.Roots(field.world.ActiveScene());
  glm::vec3 sum(0.0f);
  uint64_t reads = 0;
  const uint64_t before = bench::Allocations();
  for (auto _ : state) {
    for (const Entity* e : roots) sum += glm::vec3(field.physics.DrawnLocalToWorld(*e)[3]);
    reads += roots.size();
  }
  benchmark::DoNotOptimize(sum);
  state.counters["reads_per_iteration"] = static_cast<double>(roots.size());
  state.counters["allocations_per_read"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(std::max<uint64_t>(reads, 1));
}
void BM_DrawnPoses_Falling(benchmark::State& state) { DrawnPoses(state, 30); }
void BM_DrawnPoses_Settled(benchmark::State& state) { DrawnPoses(state, 400); }
BENCHMARK(BM_DrawnPoses_Falling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnPoses_Settled)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
