// Assembling box meshes from designer data: the cost per box must stay flat as meshes grow (a
// level's curbs are hundreds of boxes; the limit is BoxMesh::kMaxBoxes).
//
//   BM_BuildBoxMesh/N   N boxes of a scattered, turned layout merged into one mesh.
#include <benchmark/benchmark.h>

#include "render/box_mesh.h"

namespace {
using namespace engine;

void BM_BuildBoxMesh(benchmark::State& state) {
  BoxMesh boxes;
  for (int i = 0; i < state.range(0); ++i) {
    BoxMeshPart part;
    part.position = glm::vec3(static_cast<float>(i % 100), 0.1f * static_cast<float>(i % 7), static_cast<float>(i / 100));
    part.size = glm::vec3(0.7f, 0.2f, 2.0f);
    part.rotation = glm::angleAxis(0.01f * static_cast<float>(i), glm::vec3(0, 1, 0));
    boxes.boxes.push_back(part);
  }
  for (auto _ : state) {
    auto mesh = boxes.Build("bench");
    benchmark::DoNotOptimize(mesh->vertices.data());
  }
  state.SetComplexityN(state.range(0));
  // Seconds per box: flat when building is linear.
  state.counters["per_box"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                 benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildBoxMesh)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(static_cast<int64_t>(BoxMesh::kMaxBoxes))
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
