#include "check_command.h"

#include <cstdio>
#include <filesystem>
#include <set>

#include "bake_navmesh_command.h"
#include "core/asset_check.h"
#include "core/scene_manager.h"
#include "file_system_errors.h"
#include "game/core/global_consts.h"
#include "level_rules.h"
#include "project_settings_check.h"
#include "render/sprite.h"
#include "start_scene_check.h"

namespace app {
namespace {

// Every designer-data file; a file-system failure on the way is one error, not the end of the check.
size_t CheckEveryFile(const std::filesystem::path& root, engine::LoadErrors& errors, engine::LoadErrors& warnings) {
  auto rules = [&warnings, &root](const std::string& path, const std::vector<engine::Entity*>& roots,
                                  engine::LoadErrors& found) {
    CheckLevelRules(path, roots, found, warnings);
    CheckSceneNavigationMeshes(root, path, roots, found);
  };
  try {
    return engine::CheckAssets(root, errors, rules);
  } catch (const std::filesystem::filesystem_error& e) {
    engine::LoadError error;
    error.file = root.string();
    error.message = Describe(e) + "; the files after it were not checked";
    errors.Add(error);
    return 0;
  }
}

// The main scene, which the game cannot start without, and the managers it must hold.
void CheckMainScene(const std::filesystem::path& root, engine::LoadErrors& errors) {
  const std::string name = Utilities::GlobalConsts::MainSceneName;
  engine::LoadError error;
  error.file = engine::SceneManager::ScenePath(name);
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(root / error.file, ec);
  if (status.type() == std::filesystem::file_type::not_found) {
    error.message = "the main scene is missing: the game starts with it";
  } else if (ec) {
    error.message = ec.message();
  } else if (status.type() != std::filesystem::file_type::regular) {
    error.message = "is not a file";
  } else {
    CheckStartScene(root, name, errors);
    return;
  }
  errors.Add(error);
}

}  // namespace

int RunCheck(const std::string& assetsDir) {
  std::string problem;
  if (!CheckAssetsFolder(assetsDir, problem)) {
    std::fprintf(stderr, "scraprush check: %s\n", problem.c_str());
    return 1;
  }
  engine::LoadErrors found, warnings;
  engine::SetSpriteLoadsVerify(true);  // damaged pixels too, not only a damaged header
  const size_t files = CheckEveryFile(assetsDir, found, warnings);
  CheckProjectSettings(assetsDir, /*required=*/true, found);
  CheckMainScene(assetsDir, found);
  // The main scene's own errors come from both the file check and the manager check: once each.
  engine::LoadErrors errors;
  std::set<std::string> seen;
  for (const engine::LoadError& e : found.All()) {
    if (seen.insert(e.Format()).second) errors.Add(e);
  }
  std::fputs(errors.Format().c_str(), stdout);
  // Warnings: data the game copes with, but not as designed.
  std::set<std::string> warned;
  for (const engine::LoadError& w : warnings.All()) {
    if (warned.insert(w.Format()).second) std::printf("warning: %s\n", w.Format().c_str());
  }
  std::printf("%zu file(s) checked, %zu error(s), %zu warning(s)\n", files, errors.Count(), warned.size());
  return errors.Empty() ? 0 : 1;
}

}  // namespace app
