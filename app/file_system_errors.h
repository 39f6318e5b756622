#pragma once
// How the application tells of file-system trouble. Paths come from the command line and the
// designers' folders, so they may be of any length: a message shows a long one shortened.
#include <filesystem>
#include <string>

namespace app {

// The path in double quotes; past 160 characters, its start and its length.
std::string QuotedPath(const std::filesystem::path& path);

// "cannot read "PATH": REASON" (with the second path, when the operation had two).
std::string Describe(const std::filesystem::filesystem_error& error);

// Whether `folder` can serve as the assets folder; if not, `error` says why.
bool CheckAssetsFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace app
