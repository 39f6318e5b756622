#include "core/assets.h"

#include <fstream>
#include <system_error>

#include "core/entity_file.h"
#include "core/json_reader.h"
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

namespace {
// "templates/racers/user.json": steps with no empty, "." or ".." among them, as every path in
// designer data is. Such a path is its own normal form, so its first step is its folder, without
// a trip through std::filesystem (a level's load asks of thousands of references).
bool IsPlainRelative(std::string_view path) {
  if (path.empty()) return false;
  for (size_t start = 0;;) {
    const size_t slash = path.find('/', start);
    const std::string_view step = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (step.empty() || step == "." || step == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

AssetKind KindOfFolder(std::string_view folder) {
  if (folder == "scenes") return AssetKind::Scene;
  if (folder == "templates") return AssetKind::Template;
  if (folder == "sprites") return AssetKind::Sprite;
  if (folder == "sounds") return AssetKind::Sound;
  return AssetKind::DataAsset;
}
}  // namespace

AssetKind KindOfPath(std::string_view path) {
  if (IsPlainRelative(path)) {
    const size_t slash = path.find('/');
    return slash == std::string_view::npos ? AssetKind::DataAsset : KindOfFolder(path.substr(0, slash));
  }
  const std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
  const auto first = normal.begin();
  if (first == normal.end() || std::next(first) == normal.end()) return AssetKind::DataAsset;  // no folder
  return KindOfFolder(first->string());
}

std::string DescribeKind(AssetKind kind, std::string_view dataType) {
  switch (kind) {
    case AssetKind::Scene: return "a scene";
    case AssetKind::Template: return "a template";
    case AssetKind::Sprite: return "a sprite";
    case AssetKind::Sound: return "a sound";
    case AssetKind::DataAsset: break;
  }
  return dataType.empty() ? std::string("a data asset") : "a \"" + std::string(dataType) + "\" data asset";
}

std::string DataAssetTypeOf(const Json& j, const std::string& path, LoadErrors& errors) {
  LoadError e;
  e.file = path;
  e.field = "type";
  if (!j.is_object()) {
    e.field.clear();
    e.message = "a data asset is a JSON object, got " + JsonKind(j);
  } else if (!j.contains("type")) {
    e.message = "a data asset names its type in \"type\"";
  } else if (!j["type"].is_string() || j["type"].get<std::string>().empty()) {
    e.message = "expected the name of a data asset type, got " + JsonKind(j["type"]);
  } else {
    return j["type"].get<std::string>();
  }
  errors.Add(e);
  return {};
}

bool ReadDataAssetJson(AssetDatabase& db, const std::string& path, const std::string& type, Json& out,
                       LoadErrors& errors) {
  if (!db.ReadJson(path, out, errors)) return false;
  LoadErrors found;
  const std::string named = DataAssetTypeOf(out, path, found);
  if (named == type) return true;
  if (named.empty()) {
    // Say what was wanted as well as what is missing.
    LoadError e = found.All().front();
    e.message = "expected a data asset of type \"" + type + "\": " + e.message;
    errors.Add(e);
    return false;
  }
  LoadError e;
  e.file = path;
  e.field = "type";
  e.message = "expected a data asset of type \"" + type + "\", the file holds one of type \"" + named + "\"";
  errors.Add(e);
  return false;
}

DataAssetTypes& DataAssetTypes::Global() {
  static DataAssetTypes types;
  return types;
}

AssetDatabase::AssetDatabase(World& world) : world_(world) {}

void AssetDatabase::SetRoot(const std::filesystem::path& root) {
  root_ = root;
  cache_.clear();
  held_.clear();
  // Project settings: only the layer list is read here; other modules read their own keys.
  const std::filesystem::path project = root_ / "project.json";
  std::error_code ec;  // a root that cannot be looked into has no project file
  if (std::filesystem::exists(project, ec)) {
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

bool StaysInsideAssets(std::string_view path) {
  if (IsPlainRelative(path)) return true;
  const std::filesystem::path p(path);
  bool safe = !path.empty() && p.is_relative();
  for (const auto& part : p) safe = safe && part != "..";
  return safe;
}

std::filesystem::path AssetDatabase::Resolve(const std::string& path, LoadErrors& errors) const {
  const std::filesystem::path p(path);
  if (!StaysInsideAssets(path)) {
    LoadError e;
    e.file = path;
    e.message = "asset paths are relative to the assets folder and stay inside it";
    errors.Add(e);
    return {};
  }
  return root_ / p;
}

bool AssetDatabase::ReadJson(const std::string& path, Json& out, LoadErrors& errors, size_t* bytesRead) const {
  const std::filesystem::path full = Resolve(path, errors);
  if (full.empty()) return false;
  if (auto it = held_.find(path); it != held_.end()) {
    out = std::move(it->second);
    held_.erase(it);
    if (bytesRead) *bytesRead = 0;  // counted when it was read
    return true;
  }
  std::ifstream in(full, std::ios::binary);
  LoadError e;
  e.file = path;
  if (!in) {
    e.message = "cannot open the file";
    errors.Add(e);
    return false;
  }
  // In one read, at the size the file system gives (which a folder has none of): a level's
  // load reads a hundred files.
  std::error_code sizeError;
  const uintmax_t size = std::filesystem::file_size(full, sizeError);
  std::string text;
  if (!sizeError && size > 0 && size < text.max_size()) {
    text.resize(static_cast<size_t>(size));
    in.read(text.data(), static_cast<std::streamsize>(size));
  }
  if (sizeError || !in || in.gcount() != static_cast<std::streamsize>(size)) {
    e.message = "cannot read the file";
    errors.Add(e);
    return false;
  }
  if (bytesRead) *bytesRead = text.size();
  try {
    out = ParseJson(text);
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

std::string AssetDatabase::KindProblem(const std::string& path, std::type_index type, AssetKind kind,
                                       const std::string& wanted) const {
  // An empty path is the referring file's fault, and only the referrer can name that file.
  if (path.empty()) return "the asset path is empty";
  if (!StaysInsideAssets(path)) return {};  // no kind: Load refuses the path itself
  const AssetKind folder = KindOfPath(path);
  if (folder != kind) return "\"" + path + "\" is " + DescribeKind(folder) + ", not " + wanted;
  auto it = cache_.find(path);
  if (it != cache_.end() && it->second.type != type) return "\"" + path + "\" is " + it->second.kind + ", not " + wanted;
  return {};
}

void AssetDatabase::AddError(const std::string& path, const std::string& message, LoadErrors& errors) {
  LoadError e;
  e.file = path;
  e.message = message;
  errors.Add(e);
}

std::shared_ptr<void> AssetDatabase::Cached(const std::string& path) const {
  auto it = cache_.find(path);
  return it == cache_.end() ? nullptr : it->second.asset;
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

void AssetDatabase::EndLoad(const std::string& path, std::shared_ptr<void> asset, std::type_index type,
                            std::string kind) {
  if (!loading_.empty()) loading_.pop_back();
  if (asset) cache_.insert_or_assign(path, Entry{std::move(asset), type, std::move(kind)});
}

size_t AssetDatabase::ReleaseUnreferenced() {
  size_t released = 0;
  // A released template can free the last reference to another asset: repeat until stable.
  for (bool again = true; again;) {
    again = false;
    for (auto it = cache_.begin(); it != cache_.end();) {
      if (it->second.asset.use_count() == 1) {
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
