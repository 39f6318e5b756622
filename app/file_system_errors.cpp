#include "file_system_errors.h"

namespace app {

std::string QuotedPath(const std::filesystem::path& path) {
  constexpr size_t kShown = 160;
  const std::string text = path.string();
  if (text.size() <= kShown) return "\"" + text + "\"";
  return "\"" + text.substr(0, kShown / 2) + "... (" + std::to_string(text.size()) + " characters)\"";
}

std::string Describe(const std::filesystem::filesystem_error& error) {
  std::string out = "cannot read " + QuotedPath(error.path1());
  if (!error.path2().empty()) out += " and " + QuotedPath(error.path2());
  return out + ": " + error.code().message();
}

bool CheckAssetsFolder(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(folder, ec);
  if (status.type() == std::filesystem::file_type::not_found) {
    error = "the assets folder " + QuotedPath(folder) + " does not exist";
    return false;
  }
  if (ec) {
    error = "cannot read the assets folder " + QuotedPath(folder) + ": " + ec.message();
    return false;
  }
  if (status.type() != std::filesystem::file_type::directory) {
    error = "the assets folder " + QuotedPath(folder) + " is not a folder";
    return false;
  }
  return true;
}

}  // namespace app
