#pragma once
// The figures of one level's races, as the simulator prints them: one row per level.
#include <string>
#include <vector>

#include "sim_trace.h"

namespace app {

struct RaceResult {
  int level = 0;
  unsigned long long seed = 0;
  RaceFigures figures;
  std::vector<std::string> problems;  // why the race counts as failed: it did not end, an error line...
  bool Failed() const { return !problems.empty(); }
};

struct LevelSummary {
  int level = 0;
  std::string scene;
  int races = 0;
  int ended = 0;
  int failed = 0;
  // Race length (start to the winner's crossing) over the ended races, in seconds.
  double lengthMedian = 0, lengthLow = 0, lengthHigh = 0;  // median, 10th and 90th percentile
  int userWins = 0;
  std::vector<int> places;  // places[p - 1]: races the user finished p-th; the last entry: never placed
  // Means per race.
  double userEvolutions = 0, winnerEvolutions = 0;
  double winnerEvolutionsMedian = 0;
  double crashes = 0, breakDowns = 0, piecesThrown = 0, piecesCollected = 0, coins = 0;

  double WinRate() const { return races ? 100.0 * userWins / races : 0; }
  double EndedShare() const { return races ? 100.0 * ended / races : 0; }
};

// The value below which `share` (0..1) of the sorted values lie, interpolated; 0 for none.
double Percentile(std::vector<double> values, double share);

LevelSummary Summarize(int level, const std::string& scene, const std::vector<RaceResult>& races, int racers);

// The table: a header and one row per level.
std::string FormatTable(const std::vector<LevelSummary>& levels);

}  // namespace app
