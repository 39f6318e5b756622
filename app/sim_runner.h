#pragma once
// Runs the simulator's races, each in a process of its own: this same executable, started as
//   scraprush --headless --autoplay --trace-time --level N --seed S --max-seconds M
//             --assets DIR --data-dir <a fresh temporary folder>
// so every race has its own saves and nothing of one race leaks into the next, and a race that
// crashes takes only itself down. Up to `jobs` run at once; their standard output is read as it
// comes (poll), a race is stopped as soon as its outcome is traced, and its standard error (kept
// in a file of its data folder) is read at the end for error lines.
#include <functional>
#include <string>
#include <vector>

#include "sim_summary.h"

namespace app {

struct RaceRequest {
  int level = 0;
  unsigned long long seed = 0;
};

struct RaceRunSettings {
  std::string executable;  // the scraprush to start
  std::string assetsDir;
  double maxSeconds = 300;      // game time a race may take before it counts as not ending
  double wallSeconds = 1800;    // real time, in case a race stops advancing its clock
  int jobs = 1;
};

// The races' results, in the order of `races`. `progress` (may be empty) hears done/total.
std::vector<RaceResult> RunRaces(const RaceRunSettings& settings, const std::vector<RaceRequest>& races,
                                 const std::function<void(size_t done, size_t total)>& progress);

}  // namespace app
