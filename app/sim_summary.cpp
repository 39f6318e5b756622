/*
 * Condenses the races of one level into a LevelSummary and prints such summaries as a fixed-width
 * table. Summarize adds the figures up in one pass, then divides the sums by the number of races
 * and takes the percentiles. Lengths come from ended races only, while the means cover all races,
 * failed ones included.
 */
#include "sim_summary.h"

#include <algorithm>
#include <cstdio>

namespace app {

// Takes the values by copy, since it sorts them.
double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // A fractional position in the sorted list. For 10, 20, 40 and a share of 0.9 it is 1.8, so the
  // result is 20 + (40 - 20) * 0.8 = 36.
  const double at = share * static_cast<double>(values.size() - 1);
  const size_t below = static_cast<size_t>(at);
  // Stays on the last value when there is no next one, as with a single value or a share of 1.
  const size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

LevelSummary Summarize(int level, const std::string& scene, const std::vector<RaceResult>& races, int racers) {
  LevelSummary s;
  s.level = level;
  s.scene = scene;
  // One slot per racer and one more for no place.
  s.places.assign(static_cast<size_t>(std::max(racers, 1)) + 1, 0);
  std::vector<double> lengths, winnerEvolutions;
  for (const RaceResult& r : races) {
    const RaceFigures& f = r.figures;
    ++s.races;
    if (r.Failed()) ++s.failed;
    if (f.ended) {
      ++s.ended;
      lengths.push_back(f.Length());
    }
    if (f.userWon) ++s.userWins;
    // With 4 racers there are 5 slots: places 1 to 4 go to slots 0 to 3, and 0 or anything above 4
    // goes to the last.
    const size_t place = f.userPlace >= 1 && f.userPlace < static_cast<int>(s.places.size())
                             ? static_cast<size_t>(f.userPlace - 1)
                             : s.places.size() - 1;
    ++s.places[place];
    s.userEvolutions += f.userEvolutions;
    s.winnerEvolutions += f.winnerEvolutions;
    winnerEvolutions.push_back(f.winnerEvolutions);
    s.crashes += f.crashes;
    s.breakDowns += f.breakDowns;
    s.piecesThrown += f.piecesThrown;
    s.piecesCollected += f.piecesCollected;
    s.coins += f.coins;
  }
  if (s.races > 0) {
    const double n = s.races;
    // Up to here these fields hold sums; this turns them into means.
    for (double* mean : {&s.userEvolutions, &s.winnerEvolutions, &s.crashes, &s.breakDowns, &s.piecesThrown,
                         &s.piecesCollected, &s.coins}) {
      *mean /= n;
    }
  }
  s.lengthMedian = Percentile(lengths, 0.5);
  s.lengthLow = Percentile(lengths, 0.1);
  s.lengthHigh = Percentile(lengths, 0.9);
  s.winnerEvolutionsMedian = Percentile(winnerEvolutions, 0.5);
  return s;
}

std::string FormatTable(const std::vector<LevelSummary>& levels) {
  std::string out;
  char line[512];
  std::snprintf(line, sizeof line, "%-5s %-8s %5s %6s %-18s %6s %-24s %-13s %7s %6s %7s %7s %6s\n", "level", "scene",
                "races", "ended", "length s (p10-p90)", "win %", "user places 1/2/3/.../-", "evo user/win",
                "crashes", "breaks", "thrown", "collect", "coins");
  out += line;
  for (const LevelSummary& s : levels) {
    char length[40], evolutions[40];
    std::snprintf(length, sizeof length, "%.1f (%.1f-%.1f)", s.lengthMedian, s.lengthLow, s.lengthHigh);
    std::snprintf(evolutions, sizeof evolutions, "%.1f/%.1f (%g)", s.userEvolutions, s.winnerEvolutions,
                  s.winnerEvolutionsMedian);
    std::string places;
    for (size_t i = 0; i < s.places.size(); ++i) places += (i ? "/" : "") + std::to_string(s.places[i]);
    std::snprintf(line, sizeof line, "%-5d %-8s %5d %5.0f%% %-18s %6.1f %-24s %-13s %7.1f %6.1f %7.1f %7.1f %6.1f\n",
                  s.level, s.scene.c_str(), s.races, s.EndedShare(), length, s.WinRate(), places.c_str(), evolutions,
                  s.crashes, s.breakDowns, s.piecesThrown, s.piecesCollected, s.coins);
    out += line;
  }
  return out;
}

}  // namespace app
