#pragma once
#include <string>

namespace app {

// `scraprush check`: prints every error of every designer-data file, of the project settings
// (required) and of the main scene (required, with every manager the game reaches); 1 if there
// is any.
int RunCheck(const std::string& assetsDir);

}  // namespace app
