#pragma once
// The game reaches its managers through `Instance()` without checks, and keeps reaching them
// (and the screens they name) after each level scene has replaced the main scene's content. A
// start scene that lacks one, holds it on an inactive entity (it never registers) or lets it go
// with the first level load (no DoNotDestroyThat on its entity or an ancestor) is a null
// dereference a few frames in. So the start scene is refused before it runs:
//
//   - at boot, for "Main" or the scene --scene names, once it is built and before it runs
//     (loading a level scene on its own already dereferences the game manager in the level's
//     creation handlers): the check reads the dormant entities of the very build that then runs;
//   - by `scraprush check` and the hot reload, for the shipped main scene, built in a scratch
//     world whose scene is never loaded, so that no component handler runs.
#include <filesystem>
#include <string>

#include "core/entity_file.h"
#include "core/load_errors.h"

namespace app {

// The check as rules for SceneManager::LoadScene: an error refuses the scene before it runs.
engine::BuiltFileRules StartSceneRules();

// Reports into `errors` the scene file's own load errors and every required manager that the
// scene lacks, never creates or does not keep across scene loads, with the entities such a
// manager goes on using (the UI manager's screens, the scene loader's loading screen).
void CheckStartScene(const std::filesystem::path& assetsRoot, const std::string& sceneName,
                     engine::LoadErrors& errors);

}  // namespace app
