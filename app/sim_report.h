#pragma once
// The simulator's figures as a picture for a designer: one band per level with histograms of
// race length, the user's place, crashes per race and the winner's evolutions, and the level's
// row of the table as a caption. Plain SVG, readable in any browser.
#include <string>
#include <vector>

#include "sim_summary.h"

namespace app {

std::string ReportSvg(const std::vector<LevelSummary>& levels, const std::vector<std::vector<RaceResult>>& races);

}  // namespace app
