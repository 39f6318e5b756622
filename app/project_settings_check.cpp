/*
 * Checks the project settings in two passes over the same parsed JSON: first the keys and layer
 * names, then the collision matrix's own reader. The file's status is settled before that, and a
 * missing, unreadable or non-object file ends the check early, so both passes can rely on an
 * object. Findings gather in the caller's list, so one run can report several.
 */
#include "project_settings_check.h"

#include <set>
#include <string>

#include "core/assets.h"
#include "core/world.h"
#include "physics/collision_matrix.h"

namespace app {
namespace {

constexpr const char* kFile = "project.json";

engine::LoadError At(const std::string& field, const std::string& message) {
  engine::LoadError e;
  e.file = kFile;
  e.field = field;
  e.message = message;
  return e;
}

// What the collision matrix reader does not look at: unknown keys, and names it takes as given.
void CheckLayerNames(const engine::Json& project, engine::LoadErrors& errors) {
  for (auto it = project.begin(); it != project.end(); ++it) {
    if (it.key() != "layers" && it.key() != "collisionMatrix") {
      errors.Add(At(it.key(), "unknown key (the project settings hold \"layers\" and \"collisionMatrix\")"));
    }
  }
  if (!project.contains("layers") || !project["layers"].is_array()) return;
  const engine::Json& layers = project["layers"];
  std::set<std::string> seen;
  for (size_t i = 0; i < layers.size(); ++i) {
    // The string read below relies on this; entries of other types have no name to compare.
    if (!layers[i].is_string()) continue;
    const std::string name = layers[i].get<std::string>();
    const std::string field = "layers[" + std::to_string(i) + "]";
    if (name.empty()) {
      errors.Add(At(field, "a layer needs a name"));
    } else if (!seen.insert(name).second) {
      // The insert fails for a name already seen, so ["A", "B", "A"] is reported at layers[2]. A
      // repeated "Default" ends here too, not in the next branch.
      errors.Add(At(field, "the layer \"" + name + "\" is named twice"));
    } else if (name == "Default" && i != 0) {
      errors.Add(At(field, "\"Default\" is layer 0: list it first or leave it out"));
    }
  }
}

}  // namespace

void CheckProjectSettings(const std::filesystem::path& assetsRoot, bool required, engine::LoadErrors& errors) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(assetsRoot / kFile, ec);
  // Tested before ec, because a missing file can set ec as well, and absence is an error only if
  // the caller requires the file.
  if (status.type() == std::filesystem::file_type::not_found) {
    if (required) errors.Add(At("", "the project settings (layers, collision matrix) are missing"));
    return;
  }
  if (ec) {
    errors.Add(At("", ec.message()));
    return;
  }
  if (status.type() != std::filesystem::file_type::regular) {
    errors.Add(At("", "is not a file"));
    return;
  }
  engine::World scratch;
  scratch.assets().SetRoot(assetsRoot);
  engine::Json project;
  if (!scratch.assets().ReadJson(kFile, project, errors)) return;
  if (!project.is_object()) {
    errors.Add(At("", "expected a JSON object at the top level, got " + engine::JsonKind(project)));
    return;
  }
  CheckLayerNames(project, errors);
  engine::CollisionMatrix matrix;
  matrix.Read(project, kFile, errors);
}

}  // namespace app
