/*
 * Plays a batch of races and reports on them. RunSim takes the level scenes from the main scene's
 * JSON, turns each level and seed into a race request, and passes the whole list to RunRaces,
 * which blocks until the races are done. The results are then regrouped by level, summarized, and
 * printed as a table on standard output. Progress and problems go to standard error, so the table
 * can be redirected alone. The same per-level groups feed the optional picture.
 */
#include "sim_command.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "game/core/global_consts.h"
#include "sim_report.h"
#include "sim_runner.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The level scenes of the main scene's scene loader, in play order; empty with `error` set when
// they cannot be read.
std::vector<std::string> LevelScenes(const fs::path& assets, std::string& error) {
  const fs::path path = assets / "scenes" / (std::string(Utilities::GlobalConsts::MainSceneName) + ".json");
  std::ifstream in(path);
  if (!in) {
    error = path.string() + ": cannot be read";
    return {};
  }
  // With exceptions switched off, bad JSON comes back as a discarded value, which has to be tested
  // before the scene is used.
  const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  if (scene.is_discarded()) {
    error = path.string() + ": not valid JSON (scraprush check says where)";
    return {};
  }
  std::vector<std::string> names;
  bool found = false;
  // A std::function, because the lambda calls itself for child entities. Once an entity with a
  // SceneLoader has been read, `found` makes each later visit return at once, so the first such
  // entity in document order decides the list.
  std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& entity) {
    if (!entity.is_object() || found) return;
    if (auto c = entity.find("components"); c != entity.end() && c->is_array()) {
      for (const nlohmann::json& component : *c) {
        if (!component.is_object() || component.value("type", "") != "SceneLoader") continue;
        found = true;
        if (auto list = component.find("allScenes"); list != component.end() && list->is_array()) {
          for (const nlohmann::json& name : *list) {
            if (name.is_string()) names.push_back(name.get<std::string>());
          }
        }
      }
    }
    if (auto children = entity.find("children"); children != entity.end() && children->is_array()) {
      for (const nlohmann::json& child : *children) visit(child);
    }
  };
  if (auto roots = scene.find("entities"); roots != scene.end() && roots->is_array()) {
    for (const nlohmann::json& root : *roots) visit(root);
  }
  // `found` tells a missing loader from one with an empty list. Both leave `names` empty, which is
  // what the caller tests for.
  if (!found) error = path.string() + ": no SceneLoader, so no level scenes to play";
  else if (names.empty()) error = path.string() + ": the SceneLoader's allScenes lists no level scene";
  return names;
}

// How many racers a level scene spawns (its spawner's enemyCount + 1), for the place columns.
int RacersOf(const fs::path& assets, const std::string& scene) {
  std::ifstream in(assets / "scenes" / (scene + ".json"));
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  // The result never drops below 1, which is also the answer for a scene that cannot be read or
  // has no spawner.
  int racers = 1;
  std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& entity) {
    if (!entity.is_object()) return;
    if (auto c = entity.find("components"); c != entity.end() && c->is_array()) {
      for (const nlohmann::json& component : *c) {
        if (component.is_object() && component.value("type", "") == "PlayerSpawner") {
          const nlohmann::json count = component.value("enemyCount", nlohmann::json(0));
          // An enemyCount of 3 gives 4 racers. With several spawners the largest count wins; they
          // are not added up. A count that is not an integer is ignored.
          if (count.is_number_integer()) racers = std::max(racers, count.get<int>() + 1);
        }
      }
    }
    if (auto children = entity.find("children"); children != entity.end() && children->is_array()) {
      for (const nlohmann::json& child : *children) visit(child);
    }
  };
  if (auto roots = j.find("entities"); !j.is_discarded() && roots != j.end() && roots->is_array()) {
    for (const nlohmann::json& root : *roots) visit(root);
  }
  return racers;
}

// On Linux this link names the running binary, so the races use the same program however it was
// invoked. An empty string reports failure.
std::string SelfExecutable() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

}  // namespace

int RunSim(const Options& o) {
  std::string error;
  if (!fs::is_directory(o.assetsDir)) {
    std::fprintf(stderr, "scraprush: sim: the assets folder %s is not a folder\n", o.assetsDir.c_str());
    return 1;
  }
  const std::vector<std::string> scenes = LevelScenes(o.assetsDir, error);
  if (scenes.empty()) {
    std::fprintf(stderr, "scraprush: sim: %s\n", error.c_str());
    return 1;
  }
  std::vector<int> levels;
  // A single level is played only when all levels were not asked for as well; otherwise the list
  // runs from 1 to the number of scenes.
  if (o.level && !o.allLevels) {
    levels.push_back(*o.level);
  } else {
    for (int i = 1; i <= static_cast<int>(scenes.size()); ++i) levels.push_back(i);
  }
  const int races = o.races.value_or(20);
  const unsigned long long seed = o.seed.value_or(1);

  RaceRunSettings settings;
  settings.executable = SelfExecutable();
  if (settings.executable.empty()) {
    std::fprintf(stderr, "scraprush: sim: cannot find this program's own file to run the races with\n");
    return 1;
  }
  settings.assetsDir = fs::absolute(o.assetsDir).string();
  settings.maxSeconds = o.maxSeconds.value_or(300);
  // hardware_concurrency may return 0 when the number is unknown, hence the floor of 1. Half the
  // processors are used by default: 8 give 4 jobs, 1 still gives 1.
  const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
  settings.jobs = o.jobs.value_or(static_cast<int>(std::max(1u, processors / 2)));

  std::vector<RaceRequest> requests;
  for (int level : levels) {
    // Seeds count up from the base and start again for each level: base 1 with 20 races plays
    // seeds 1 to 20 on every level.
    for (int k = 0; k < races; ++k) requests.push_back({level, seed + static_cast<unsigned long long>(k)});
  }
  const bool tty = ::isatty(STDERR_FILENO);
  const std::vector<RaceResult> results = RunRaces(settings, requests, [tty](size_t done, size_t total) {
    // The carriage return rewrites one line in place, which only makes sense on a terminal;
    // redirected output gets no progress at all.
    if (tty) std::fprintf(stderr, "\rsim: %zu/%zu races", done, total);
    if (tty && done == total) std::fputc('\n', stderr);
  });

  std::vector<LevelSummary> summaries;
  std::vector<std::vector<RaceResult>> perLevel;
  for (int level : levels) {
    std::vector<RaceResult> mine;
    for (const RaceResult& r : results) {
      if (r.level == level) mine.push_back(r);
    }
    // Levels count from 1 and wrap around the scene list: with 3 scenes, level 4 gives (4 - 1) % 3
    // = 0, the first scene again.
    const std::string& scene = scenes[static_cast<size_t>((level - 1) % static_cast<int>(scenes.size()))];
    summaries.push_back(Summarize(level, scene, mine, RacersOf(o.assetsDir, scene)));
    // Moved only after Summarize has read it. `perLevel` and `summaries` grow in step, and
    // ReportSvg pairs them by index.
    perLevel.push_back(std::move(mine));
  }
  std::fputs(FormatTable(summaries).c_str(), stdout);

  int status = 0;
  size_t failures = 0;
  for (const RaceResult& r : results) {
    if (!r.Failed()) continue;
    status = 1;
    // The first few of each kind are enough to go on; the count says how many there were.
    if (++failures <= 20) {
      // The limit of 20 counts failed races over all levels, not lines, so one race may print
      // several problems.
      for (const std::string& problem : r.problems) {
        std::fprintf(stderr, "scraprush: sim: level %d seed %llu %s\n", r.level, r.seed, problem.c_str());
      }
    }
  }
  if (failures > 0) {
    std::fprintf(stderr, "scraprush: sim: %zu of %zu races failed (did not end or logged an error)\n", failures,
                 results.size());
  }
  if (o.report) {
    std::ofstream out(*o.report, std::ios::binary);
    out << ReportSvg(summaries, perLevel);
    // The stream remembers an earlier error, so this one test also catches a file that could not
    // be opened.
    if (!out) {
      std::fprintf(stderr, "scraprush: sim: cannot write the report %s\n", o.report->c_str());
      status = 1;
    }
  }
  std::fflush(stdout);
  return status;
}

}  // namespace app
