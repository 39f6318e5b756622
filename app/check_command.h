#pragma once
#include <string>

namespace app {

// `scraprush check`: prints every error of every designer-data file; 1 if there is any.
int RunCheck(const std::string& assetsDir);

}  // namespace app
