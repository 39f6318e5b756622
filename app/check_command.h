#pragma once
#include <string>

namespace app {

// `scraprush check`: prints every error of every designer-data file, of the project settings
// (required) and of the main scene (required, with every manager the game reaches), and of the
// rules across files (level_rules.h); then the warnings, data the game copes with but not as
// designed. 1 if there is any error; warnings alone pass.
int RunCheck(const std::string& assetsDir);

}  // namespace app
