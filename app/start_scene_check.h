#pragma once
// The game reaches its managers through `Instance()` without checks, and keeps reaching them
// (and the screens they name) after each level scene has replaced the main scene's content. A
// start scene that lacks one, holds it on an inactive entity (it never registers) or lets it go
// with the first level load (no DoNotDestroyThat on its entity or an ancestor) is a null
// dereference a few frames in. So the start scene is refused before it runs:
//
//   - at boot, for "Main" or the scene --scene names, before it is loaded (loading a level
//     scene on its own already dereferences the game manager in the level's creation handlers);
//   - by `scraprush check`, for the shipped main scene.
//
// The scene file is built in a scratch world whose scene is never loaded, so no component
// handler runs; the check then reads the dormant entities.
#include <filesystem>
#include <string>

#include "core/load_errors.h"

namespace app {

// Reports into `errors` the scene file's own load errors and every required manager that the
// scene lacks, never creates or does not keep across scene loads, with the entities such a
// manager goes on using (the UI manager's screens, the scene loader's loading screen).
void CheckStartScene(const std::filesystem::path& assetsRoot, const std::string& sceneName,
                     engine::LoadErrors& errors);

}  // namespace app
