// What the stores cost the frame that uses them: a durable write (one fsync'd commit), a read,
// a list of 100 integers each way, opening the file at start-up (with its integrity check), and
// a first start's making of a new store in an empty folder with its first durable write.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "storage/storage.h"

namespace {

namespace fs = std::filesystem;

fs::path BenchDir() {
  const fs::path dir = fs::temp_directory_path() / ("scr-bench-storage-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

void BM_PreferenceSetInt(benchmark::State& state) {
  auto storage = engine::Storage::Open(BenchDir());
  int i = 0;
  for (auto _ : state) storage->Preferences().SetInt("IsSoundEnabled", ++i & 1);
}
BENCHMARK(BM_PreferenceSetInt)->Unit(benchmark::kMicrosecond);

void BM_SaveFileGetInt(benchmark::State& state) {
  auto storage = engine::Storage::Open(BenchDir());
  storage->SaveFile().SetInt("Currency", 120);
  for (auto _ : state) benchmark::DoNotOptimize(storage->SaveFile().GetInt("Currency", 0));
}
BENCHMARK(BM_SaveFileGetInt)->Unit(benchmark::kMicrosecond);

void BM_SaveFileSetList100(benchmark::State& state) {
  auto storage = engine::Storage::Open(BenchDir());
  std::vector<int> list(100, 7);
  for (auto _ : state) {
    list[0] ^= 1;  // a real change each time
    storage->SaveFile().SetList("owned", list);
  }
}
BENCHMARK(BM_SaveFileSetList100)->Unit(benchmark::kMicrosecond);

void BM_SaveFileGetList100(benchmark::State& state) {
  auto storage = engine::Storage::Open(BenchDir());
  storage->SaveFile().SetList("owned", std::vector<int>(100, 7));
  for (auto _ : state) benchmark::DoNotOptimize(storage->SaveFile().GetList<int>("owned"));
}
BENCHMARK(BM_SaveFileGetList100)->Unit(benchmark::kMicrosecond);

void BM_StoreOpen(benchmark::State& state) {
  const fs::path dir = BenchDir();
  {
    auto storage = engine::Storage::Open(dir);
    for (int i = 0; i < 50; ++i) storage->SaveFile().SetInt("key" + std::to_string(i), i);
  }
  for (auto _ : state) benchmark::DoNotOptimize(engine::Storage::Open(dir));
}
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMicrosecond);

void BM_StoreCreateAndFirstWrite(benchmark::State& state) {
  const fs::path dir = BenchDir() / "fresh";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    fs::create_directories(dir);
    state.ResumeTiming();
    auto storage = engine::Storage::Open(dir);
    storage->SaveFile().SetInt("CurrentLevel", 2);
    state.PauseTiming();
    storage.reset();  // closing checkpoints the log: not a cost of the start
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StoreCreateAndFirstWrite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
