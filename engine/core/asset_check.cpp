#include "core/asset_check.h"

#include <algorithm>
#include <set>

#include "core/assets.h"
#include "core/entity_file.h"
#include "core/world.h"

namespace engine {
namespace {
void CheckScene(World& world, const std::string& path, LoadErrors& errors) {
  AssetDatabase& db = world.assets();
  Json j;
  if (!db.ReadJson(path, j, errors)) return;
  if (!j.is_object() || !j.contains("entities") || !j["entities"].is_array()) {
    LoadError e;
    e.file = path;
    e.field = "entities";
    e.message = "a scene file holds an \"entities\" array";
    errors.Add(e);
    return;
  }
  const SceneId scene = world.CreateScene(path, false);  // never loaded: nothing runs
  EntityFileBuilder builder(world, db, path, errors);
  for (const Json& e : j["entities"]) builder.Build(e, nullptr, scene);
  builder.ResolveReferences();
  world.DestroyScene(scene);
}

void CheckDataAsset(World& world, const std::string& path, LoadErrors& errors) {
  AssetDatabase& db = world.assets();
  Json j;
  if (!db.ReadJson(path, j, errors)) return;
  const std::string type = DataAssetTypeOf(j, path, errors);
  if (type.empty()) return;
  if (auto loader = DataAssetTypes::Global().Find(type)) {
    loader(db, path, errors);
    return;
  }
  LoadError e;
  e.file = path;
  e.field = "type";
  e.message = "unknown data asset type \"" + type + "\"";
  errors.Add(e);
}

}  // namespace

void CheckAssetFile(World& world, const std::string& path, LoadErrors& errors) {
  switch (KindOfPath(path)) {
    case AssetKind::Scene: return CheckScene(world, path, errors);
    case AssetKind::Template: world.assets().Load<EntityTemplate>(path, errors); return;
    case AssetKind::DataAsset: return CheckDataAsset(world, path, errors);
    case AssetKind::Sprite:
    case AssetKind::Sound: return;  // checked where referred to
  }
}

size_t CheckAssets(const std::filesystem::path& root, LoadErrors& errors) {
  World world;
  world.assets().SetRoot(root);
  std::vector<std::string> files;
  LoadErrors found;
  // Every step asks for an error code: a file system that cannot be read (a name too long, a
  // link that names itself) is reported, never thrown.
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::string rel = it->path().lexically_relative(root).generic_string();
    std::error_code fileError;
    // Links are not followed into folders, but one that leads nowhere (a loop, a missing
    // target) is a mistake in the folder worth naming, whatever its file name.
    if (it->is_symlink(fileError) && !fileError) (void)std::filesystem::status(it->path(), fileError);
    bool regular = false;
    if (!fileError && it->path().extension() == ".json") regular = it->is_regular_file(fileError);
    if (fileError) {
      LoadError e;
      e.file = rel;
      e.message = "cannot read: " + fileError.message();
      found.Add(e);
      continue;
    }
    if (!regular || rel == "project.json") continue;
    files.push_back(rel);
  }
  if (ec) {
    LoadError e;
    e.file = root.string();
    e.message = "cannot read the assets folder: " + ec.message();
    errors.Add(e);
  }
  std::sort(files.begin(), files.end());
  for (const std::string& f : files) CheckAssetFile(world, f, found);
  // A broken template referred to from several files is reported once.
  std::set<std::string> seen;
  for (const LoadError& e : found.All()) {
    if (seen.insert(e.Format()).second) errors.Add(e);
  }
  return files.size();
}

}  // namespace engine
