#include "storage/data_dir.h"

#include <SDL.h>
#include <unistd.h>

#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

DataDirResult Fail(const std::string& what, const std::string& why) {
  DataDirResult r;
  r.error = what + ": " + why;
  return r;
}

DataDirResult Usable(const fs::path& dir, const std::string& what) {
  std::error_code ec;
  const fs::file_status status = fs::status(dir, ec);
  if (fs::exists(status)) {
    if (!fs::is_directory(status)) return Fail(what, "exists and is not a directory");
  } else {
    fs::create_directories(dir, ec);
    if (ec) return Fail(what, "cannot create it: " + ec.message());
  }
  if (::access(dir.c_str(), X_OK) != 0) return Fail(what, "cannot be entered");
  DataDirResult r;
  r.path = dir;
  // Read-only: the store reads what was saved there and keeps the rest of the run in memory.
  r.writable = ::access(dir.c_str(), W_OK) == 0;
  return r;
}

}  // namespace

DataDirResult ResolveDataDir(const std::optional<std::string>& overrideDir, const char* organisation,
                             const char* application) {
  if (overrideDir) {
    if (overrideDir->empty()) return Fail("--data-dir", "needs a directory");
    return Usable(fs::path(*overrideDir), "--data-dir " + *overrideDir);
  }
  // SDL_GetPrefPath needs no SDL_Init and creates the directory itself.
  char* pref = SDL_GetPrefPath(organisation, application);
  if (!pref) return Fail("per-user data directory", SDL_GetError());
  const fs::path dir(pref);
  SDL_free(pref);
  return Usable(dir, "per-user data directory " + dir.string());
}

}  // namespace engine
