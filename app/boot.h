#pragma once
#include "command_line.h"

namespace app {

// Runs what the options ask for; returns the process exit status.
int Run(const Options& options);

}  // namespace app
