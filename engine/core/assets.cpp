#include "core/assets.h"

#include <fstream>
#include <sstream>

#include "core/entity_file.h"
#include "core/layers.h"
#include "core/log.h"
#include "core/world.h"

namespace engine {

EntityTemplate::EntityTemplate(World& world, Entity* root) : world_(world), root_(root) {}

EntityTemplate::~EntityTemplate() {
  if (Entity* root = root_.Get()) world_.DestroyImmediate(root);
}

std::shared_ptr<EntityTemplate> AssetTraits<EntityTemplate>::Load(AssetDatabase& db,
                                                                  const std::string& path,
                                                                  LoadErrors& errors) {
  Json j;
  if (!db.ReadJson(path, j, errors)) return nullptr;
  const size_t before = errors.Count();
  EntityFileBuilder builder(db.world(), db, path, errors);
  Entity* root = builder.Build(j, db.world().TemplateStorage(), kNoScene);
  if (!root) return nullptr;
  builder.ResolveReferences();  // paths inside a template start at its root entity
  auto tmpl = std::make_shared<EntityTemplate>(db.world(), root);
  if (errors.Count() != before) return nullptr;  // a broken template is never cloned
  return tmpl;
}

DataAssetTypes& DataAssetTypes::Global() {
  static DataAssetTypes types;
  return types;
}

AssetDatabase::AssetDatabase(World& world) : world_(world) {}

void AssetDatabase::SetRoot(const std::filesystem::path& root) {
  root_ = root;
  cache_.clear();
  // Project settings: only the layer list is read here; other modules read their own keys.
  const std::filesystem::path project = root_ / "project.json";
  if (std::filesystem::exists(project)) {
    LoadErrors errors;
    Json j;
    if (ReadJson("project.json", j, errors) && j.is_object() && j.contains("layers") &&
        j["layers"].is_array()) {
      std::vector<std::string> names;
      for (const Json& n : j["layers"]) {
        if (n.is_string()) names.push_back(n.get<std::string>());
      }
      LayerNames::Global().Set(std::move(names));
    }
    if (!errors.Empty()) Log::Error(errors.Format());
  }
}

std::filesystem::path AssetDatabase::Resolve(const std::string& path, LoadErrors& errors) const {
  const std::filesystem::path p(path);
  bool safe = !path.empty() && p.is_relative();
  for (const auto& part : p) safe = safe && part != "..";
  if (!safe) {
    LoadError e;
    e.file = path;
    e.message = "asset paths are relative to the assets folder and stay inside it";
    errors.Add(e);
    return {};
  }
  return root_ / p;
}

bool AssetDatabase::ReadJson(const std::string& path, Json& out, LoadErrors& errors) const {
  const std::filesystem::path full = Resolve(path, errors);
  if (full.empty()) return false;
  std::ifstream in(full, std::ios::binary);
  LoadError e;
  e.file = path;
  if (!in) {
    e.message = "cannot open the file";
    errors.Add(e);
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  try {
    out = Json::parse(text);
  } catch (const Json::parse_error& ex) {
    // Turn the byte offset into a line and column a designer can find.
    size_t line = 1, column = 1;
    const size_t end = std::min<size_t>(ex.byte > 0 ? ex.byte - 1 : 0, text.size());
    for (size_t i = 0; i < end; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = ex.what();
    const size_t colon = what.find("syntax error");
    if (colon != std::string::npos) what = what.substr(colon);
    e.message = "malformed JSON at line " + std::to_string(line) + ", column " +
                std::to_string(column) + ": " + what;
    errors.Add(e);
    return false;
  } catch (const Json::exception& ex) {
    // Well-formed text the parser still cannot hold, such as a number too large for a double.
    std::string what = ex.what();
    const size_t bracket = what.find("] ");
    if (bracket != std::string::npos) what = what.substr(bracket + 2);
    e.message = "unreadable JSON: " + what;
    errors.Add(e);
    return false;
  }
  return true;
}

std::shared_ptr<void> AssetDatabase::Cached(const std::string& path) const {
  auto it = cache_.find(path);
  return it == cache_.end() ? nullptr : it->second;
}

bool AssetDatabase::BeginLoad(const std::string& path, LoadErrors& errors) {
  for (size_t i = 0; i < loading_.size(); ++i) {
    if (loading_[i] != path) continue;
    std::string chain;
    for (size_t k = i; k < loading_.size(); ++k) chain += loading_[k] + " -> ";
    chain += path;
    LoadError e;
    e.file = loading_.back();
    e.message = "cycle of template references: " + chain;
    errors.Add(e);
    return false;
  }
  loading_.push_back(path);
  return true;
}

void AssetDatabase::EndLoad(const std::string& path, std::shared_ptr<void> asset) {
  if (!loading_.empty()) loading_.pop_back();
  if (asset) cache_[path] = std::move(asset);
}

size_t AssetDatabase::ReleaseUnreferenced() {
  size_t released = 0;
  // A released template can free the last reference to another asset: repeat until stable.
  for (bool again = true; again;) {
    again = false;
    for (auto it = cache_.begin(); it != cache_.end();) {
      if (it->second.use_count() == 1) {
        it = cache_.erase(it);
        ++released;
        again = true;
      } else {
        ++it;
      }
    }
  }
  return released;
}

}  // namespace engine
