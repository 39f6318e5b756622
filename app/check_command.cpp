#include "check_command.h"

#include <cstdio>
#include <filesystem>

#include "core/asset_check.h"

namespace app {

int RunCheck(const std::string& assetsDir) {
  if (!std::filesystem::is_directory(assetsDir)) {
    std::fprintf(stderr, "scraprush check: the assets folder \"%s\" does not exist\n", assetsDir.c_str());
    return 1;
  }
  engine::LoadErrors errors;
  const size_t files = engine::CheckAssets(assetsDir, errors);
  std::fputs(errors.Format().c_str(), stdout);
  std::printf("%zu file(s) checked, %zu error(s)\n", files, errors.Count());
  return errors.Empty() ? 0 : 1;
}

}  // namespace app
