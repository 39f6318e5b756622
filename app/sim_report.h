#pragma once
// The simulator's figures as a picture for a designer: one band per level with histograms of
// race length, the user's place, crashes per race and the winner's evolutions, and the level's
// row of the table as a caption. Plain SVG, readable in any browser.
#include <string>
#include <vector>

#include "sim_summary.h"

namespace app {

// The width of the crashes histogram's bins: even, at least 2, and wide enough that its 20 bins
// hold the busiest race of any level, so no bar gathers an overflow.
int CrashBinWidth(const std::vector<std::vector<RaceResult>>& races);

std::string ReportSvg(const std::vector<LevelSummary>& levels, const std::vector<std::vector<RaceResult>>& races);

}  // namespace app
