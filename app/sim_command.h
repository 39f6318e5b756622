#pragma once
// `scraprush sim`: plays races of the shipped levels with the built-in player and prints their
// figures, one row per level (sim_summary.h); --report draws them (sim_report.h). Exit status 1
// when a race did not end or logged an error, each such race named with its level and seed.
#include "command_line.h"

namespace app {

int RunSim(const Options& options);

}  // namespace app
