// Navigation figures. Building a navigation mesh from colliders, on a synthetic track of a given
// length and on each shipped level as it stands once loaded; and one frame of a crowd of agents
// driving to random destinations, for a given number of agents.
//
//   BM_NavigationBuild_Track/N        a 40-wide road N long with ramps, decks and walls across
//                                     it, on a non-walkable ground plane twice as wide: how the
//                                     build grows with the level's length.
//   BM_NavigationBuild_ShippedLevel/I the level scene number I of the main scene, loaded through
//                                     the game's own flow, built a stage a frame as a level start
//                                     does (the frames' own work included): the total, and the
//                                     slowest frame.
//   BM_NavigationShippedMesh/I        the same level starting with the mesh it ships
//                                     (navigation_mesh_file.h): what its first frame pays.
//   BM_NavigationFrame/N              N agents on the 400-long track.
#include <benchmark/benchmark.h>

#include "headless_runtime.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "audio/audio_device.h"
#include "core/assets.h"
#include "core/entity.h"
#include "core/random.h"
#include "core/scene_manager.h"
#include "core/world.h"
#include "game/flow/game_manager.h"
#include "game/flow/scene_loader.h"
#include "modules.h"
#include "nav/navigation_agent.h"
#include "nav/navigation_mesh.h"
#include "nav/navigation_world.h"
#include "physics/shape_colliders.h"
#include "storage/storage.h"
#include "tween/tweens.h"

namespace {
using namespace engine;

class Track {
 public:
  explicit Track(float length) : length_(length) {
    // The ground: not walkable, wider and longer than the road, as levels have it.
    Block(glm::vec3(0, -0.55f, length / 2), glm::vec3(80, 1, length + 40), glm::vec3(0.0f), false);
    // The road: 40 wide, its top at y = 0; rails along both sides.
    Block(glm::vec3(0, -0.5f, length / 2), glm::vec3(40, 1, length), glm::vec3(0.0f), true);
    Block(glm::vec3(-20.5f, 1.5f, length / 2), glm::vec3(1, 3, length), glm::vec3(0.0f), false);
    Block(glm::vec3(20.5f, 1.5f, length / 2), glm::vec3(1, 3, length), glm::vec3(0.0f), false);
    for (int i = 0; 30.0f + static_cast<float>(i) * 36.0f + 26 < length; ++i) {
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
  static NavigationBuildSettings Settings() {
    NavigationBuildSettings s;
    s.agentRadius = 0.6f;
    s.agentHeight = 2.0f;
    s.agentMaxClimb = 0.4f;
    s.agentMaxSlope = 30.0f;
    return s;
  }
  glm::vec3 Somewhere() const {
    return glm::vec3(Random::Range(-17.0f, 17.0f), 0.0f, Random::Range(5.0f, length_ - 5.0f));
  }

  World world;
  NavigationWorld& nav = NavigationWorld::Of(world);

 private:
  float length_;
};

void BM_NavigationBuild_Track(benchmark::State& state) {
  Track track(static_cast<float>(state.range(0)));
  for (auto _ : state) {
    if (!track.nav.Build(Track::Settings())) state.SkipWithError(track.nav.LastError().c_str());
  }
  state.counters["polygons"] = track.nav.PolygonCount();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NavigationBuild_Track)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Arg(1600)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The game boots into its first level as it ships and the level scene number `index` (from 0)
// is loaded in its place; its navigation mesh components, or none with `error` saying why.
std::vector<NavigationMesh*> StartShippedLevel(World& world, size_t index, std::string& error) {
  if (!bench::LoadMainScene(world, SCRAPRUSH_ASSETS_DIR, error)) return {};
  const std::vector<std::string> levels = Managers::SceneLoader::Instance()->GetAllScenes();
  if (index >= levels.size()) {
    error = "the main scene has fewer level scenes";
    return {};
  }
  Managers::SceneLoader::Instance()->SetAllScenes({levels[index]});
  const float dt = 1.0f / 60.0f;
  for (int i = 0; i < 600 && !(Managers::GameManager::Instance()->levelInfo &&
                               world.scenes().ActiveSceneName() == levels[index]);
       ++i) {
    world.Frame(dt);
  }
  world.Frame(dt);
  std::vector<NavigationMesh*> meshes;
  for (Entity* root : world.Roots(world.ActiveScene())) root->FindComponentsInDescendants(meshes, true);
  if (meshes.empty()) error = "no navigation mesh in " + levels[index];
  return meshes;
}

// Runs `measure` on the shipped level the benchmark's argument names, started as the game starts
// it, with the runtime closed again afterwards.
template <typename Measure>
void OnShippedLevel(benchmark::State& state, Measure measure) {
  const auto storage = bench::StartHeadlessRuntime();
  {
    World world;
    std::string error;
    const std::vector<NavigationMesh*> meshes = StartShippedLevel(world, static_cast<size_t>(state.range(0)), error);
    if (meshes.empty()) {
      state.SkipWithError(error.c_str());
    } else {
      measure(world, NavigationWorld::Of(world), *meshes.front());
      state.SetLabel(world.scenes().ActiveSceneName());
    }
  }
  AudioDevice::Get().Close();
  Storage::SetCurrent(nullptr);
}

// The level's mesh built again and again from what the level holds.
void BM_NavigationBuild_ShippedLevel(benchmark::State& state) {
  OnShippedLevel(state, [&](World& world, NavigationWorld& nav, NavigationMesh& mesh) {
    // As a level start does it: a stage a frame. The slowest stage is the most one frame carries
    // (the median over the runs, as a busy machine makes single frames slow).
    std::vector<double> slowest;
    for (auto _ : state) {
      nav.BeginBuild(mesh.Settings());
      double most = 0;
      while (nav.Building()) {
        const auto start = std::chrono::steady_clock::now();
        world.Frame(0.0f);  // no game time: the build's stage and nothing else moves
        most = std::max(most, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      }
      slowest.push_back(most);
      if (!nav.HasMesh()) state.SkipWithError(nav.LastError().c_str());
    }
    std::sort(slowest.begin(), slowest.end());
    state.counters["polygons"] = nav.PolygonCount();
    state.counters["slowest_frame_ms"] = slowest.empty() ? 0.0 : slowest[slowest.size() / 2];
  });
}
BENCHMARK(BM_NavigationBuild_ShippedLevel)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

// What a level start does instead when the level ships its mesh: the static geometry collected
// and keyed, the file read, checked and handed to Detour, the query and crowd set up.
void BM_NavigationShippedMesh(benchmark::State& state) {
  OnShippedLevel(state, [&](World&, NavigationWorld& nav, NavigationMesh& mesh) {
    for (auto _ : state) {
      nav.BeginBuild(mesh.Settings(), mesh.BakedPath());
      if (!nav.MeshFromFile()) {
        state.SkipWithError("the level's shipped mesh was not used (missing or stale: scraprush bake-navmesh)");
        break;
      }
    }
    state.counters["polygons"] = nav.PolygonCount();
  });
}
BENCHMARK(BM_NavigationShippedMesh)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

void BM_NavigationFrame(benchmark::State& state) {
  Track track(400);
  if (!track.nav.Build(Track::Settings())) {
    state.SkipWithError(track.nav.LastError().c_str());
    return;
  }
  Random::Seed(7);
  std::vector<NavigationAgent*> agents;
  for (int i = 0; i < state.range(0); ++i) {
    Entity* e = track.world.CreateEntity("Rival");
    e->transform().SetPosition(track.Somewhere());
    auto* agent = e->AddComponent<NavigationAgent>();
    agent->speed = Random::Range(12.0f, 24.0f);
    agent->acceleration = 30;
    agent->radius = 0.6f;
    agent->SetDestination(track.Somewhere());
    agents.push_back(agent);
  }
  constexpr float kFrame = 1.0f / 60.0f;
  for (int i = 0; i < 60; ++i) track.nav.Update(kFrame);  // every agent placed and under way
  long long arrivals = 0;
  for (auto _ : state) {
    for (NavigationAgent* a : agents) {
      if (a->HasArrived() || a->PathIsPartial()) {
        a->SetDestination(track.Somewhere());
        ++arrivals;
      }
    }
    track.nav.Update(kFrame);
  }
  int onMesh = 0;
  for (NavigationAgent* a : agents) onMesh += a->IsOnMesh() ? 1 : 0;
  state.counters["agents_on_mesh"] = onMesh;
  state.counters["new_destinations"] = static_cast<double>(arrivals);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NavigationFrame)->RangeMultiplier(4)->Range(16, 256)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
