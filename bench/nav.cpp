// Navigation figures on a 40 x 400 track with ramps and walls: building its navigation mesh
// from the track's colliders, and one frame of 64 agents driving to random destinations.
#include <benchmark/benchmark.h>

#include "core/entity.h"
#include "core/random.h"
#include "core/world.h"
#include "nav/navigation_agent.h"
#include "nav/navigation_world.h"
#include "physics/shape_colliders.h"

namespace {
using namespace engine;

class Track {
 public:
  Track() {
    // The road: 40 wide, 400 long, its top at y = 0; rails along both sides.
    Block(glm::vec3(0, -0.5f, 200), glm::vec3(40, 1, 400), glm::vec3(0.0f), true);
    Block(glm::vec3(-20.5f, 1.5f, 200), glm::vec3(1, 3, 400), glm::vec3(0.0f), false);
    Block(glm::vec3(20.5f, 1.5f, 200), glm::vec3(1, 3, 400), glm::vec3(0.0f), false);
    for (int i = 0; i < 10; ++i) {
      const float z = 30.0f + static_cast<float>(i) * 36.0f;
      // A ramp up onto a raised deck, and walls across part of the road to drive round.
      Block(glm::vec3(-8, 0.6f, z), glm::vec3(10, 0.4f, 8), glm::vec3(-12, 0, 0), true);
      Block(glm::vec3(-8, 1.35f, z + 7.8f), glm::vec3(10, 0.5f, 8), glm::vec3(0.0f), true);
      Block(glm::vec3(i % 2 ? 10.0f : 4.0f, 1.5f, z + 18), glm::vec3(14, 3, 1), glm::vec3(0.0f), false);
    }
  }
  void Block(const glm::vec3& center, const glm::vec3& size, const glm::vec3& euler, bool walkable) {
    Entity* e = world.CreateEntity("Block");
    e->transform().SetPosition(center);
    e->transform().SetEulerAngles(euler);
    auto* box = e->AddComponent<BoxCollider>();
    box->size = size;
    box->walkable = walkable;
  }
  static NavigationBuildSettings Settings(float cellSize) {
    NavigationBuildSettings s;
    s.cellSize = cellSize;
    s.agentRadius = 0.6f;
    s.agentHeight = 2.0f;
    s.agentMaxClimb = 0.4f;
    s.agentMaxSlope = 30.0f;
    return s;
  }

  World world;
  NavigationWorld& nav = NavigationWorld::Of(world);
};

// The argument is the cell size in hundredths of a unit (0.35 is the default).
void BM_NavigationBuild_Track40x400(benchmark::State& state) {
  Track track;
  const float cellSize = static_cast<float>(state.range(0)) / 100.0f;
  for (auto _ : state) {
    if (!track.nav.Build(Track::Settings(cellSize))) state.SkipWithError(track.nav.LastError().c_str());
  }
  state.counters["polygons"] = track.nav.PolygonCount();
}
BENCHMARK(BM_NavigationBuild_Track40x400)->Arg(30)->Arg(35)->Arg(40)->Unit(benchmark::kMillisecond);

void BM_NavigationFrame_64Agents(benchmark::State& state) {
  Track track;
  if (!track.nav.Build(Track::Settings(NavigationBuildSettings{}.cellSize))) {
    state.SkipWithError(track.nav.LastError().c_str());
    return;
  }
  Random::Seed(7);
  auto somewhere = [] { return glm::vec3(Random::Range(-17.0f, 17.0f), 0.0f, Random::Range(5.0f, 395.0f)); };
  std::vector<NavigationAgent*> agents;
  for (int i = 0; i < 64; ++i) {
    Entity* e = track.world.CreateEntity("Rival");
    e->transform().SetPosition(somewhere());
    auto* agent = e->AddComponent<NavigationAgent>();
    agent->speed = Random::Range(12.0f, 24.0f);
    agent->acceleration = 30;
    agent->radius = 0.6f;
    agent->SetDestination(somewhere());
    agents.push_back(agent);
  }
  constexpr float kFrame = 1.0f / 60.0f;
  for (int i = 0; i < 60; ++i) track.nav.Update(kFrame);  // every agent placed and under way
  long long arrivals = 0;
  for (auto _ : state) {
    for (NavigationAgent* a : agents) {
      if (a->HasArrived() || a->PathIsPartial()) {
        a->SetDestination(somewhere());
        ++arrivals;
      }
    }
    track.nav.Update(kFrame);
  }
  int onMesh = 0;
  for (NavigationAgent* a : agents) onMesh += a->IsOnMesh() ? 1 : 0;
  state.counters["agents_on_mesh"] = onMesh;
  state.counters["new_destinations"] = static_cast<double>(arrivals);
}
BENCHMARK(BM_NavigationFrame_64Agents)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
