#pragma once
// Where the game keeps what it writes (the store file, analytics lines): the directory given
// with --data-dir, or the per-user preference directory SDL reports for the organisation and
// application (on Linux $XDG_DATA_HOME/<org>/<app>/, on phones the app's private storage).
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

constexpr const char* kDataDirOrganisation = "ScrapRush";
constexpr const char* kDataDirApplication = "ScrapRush";

struct DataDirResult {
  std::filesystem::path path;  // set on success; the directory exists
  std::string error;           // set on failure, naming the directory and what is wrong
  bool writable = true;        // false: saved progress can be read from it, nothing written
  bool Ok() const { return error.empty(); }
};

// `overrideDir` is the value of --data-dir when one was given; it is created (with its
// parents) when missing. Fails on an empty value, a path that exists but is not a directory,
// or a directory that cannot be created or entered; one that cannot be written is used for
// reading (`writable` false).
DataDirResult ResolveDataDir(const std::optional<std::string>& overrideDir,
                             const char* organisation = kDataDirOrganisation,
                             const char* application = kDataDirApplication);

}  // namespace engine
