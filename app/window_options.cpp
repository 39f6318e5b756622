/*
 * Builds the display options from the parsed command line and tries to load the window icon.
 */
#include "window_options.h"

#include <filesystem>
#include <system_error>

#include "core/log.h"
#include "render/sprite.h"

namespace app {

engine::DisplayOptions GameWindowOptions(const Options& o) {
  engine::DisplayOptions options;
  options.gles = o.gles;
  options.fitScreen = true;
  const std::filesystem::path icon = std::filesystem::path(o.assetsDir) / kWindowIconSprite;
  std::error_code ec;
  // The error code overload makes a failed lookup count as no icon instead of throwing.
  if (std::filesystem::exists(icon, ec)) {
    std::string error;
    if (!engine::LoadImageFile(icon.string(), options.icon, error)) {
      engine::Log::Warning("the window icon " + icon.string() + " is not used: " + error);
      // Drops anything a failed load may have left behind.
      options.icon = {};
    }
  }
  return options;
}

}  // namespace app
