#pragma once
// The asset database of a world: every asset file under the assets folder is loaded once and
// shared by every reference (AssetRef<T>), read-only at run time. Kinds of asset:
//   - templates (EntityTemplate): an entity file, kept dormant until cloned;
//   - data assets: any record type with DeclareFields, in a file {"type": "Name", ...fields};
//   - sprites, sounds, materials...: modules specialise AssetTraits<T> for their own types.
// A reference is a path relative to the assets folder ("templates/piece.json"); paths that
// leave the folder are refused. ReleaseUnreferenced() drops every asset no reference holds.
//
// An asset has one kind, and the folder it lies in says which (AssetKind below); nothing is
// guessed from a file's content. A reference wants a kind: naming a file of another kind, or a
// path the cache holds as another type, is an error that names both, so one asset is never
// read as another.
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "core/component_type.h"
#include "core/fields.h"
#include "core/load_errors.h"
#include "core/object.h"

namespace engine {

class World;
class Entity;
class AssetDatabase;

// The kinds of asset, by folder under assets/: scenes/, templates/, sprites/ and sounds/ hold
// their own kind; a file anywhere else is a data asset, whose record type its "type" names.
enum class AssetKind { Scene, Template, Sprite, Sound, DataAsset };
AssetKind KindOfPath(std::string_view path);
// A relative path with no "..": one that names something under the assets folder.
bool StaysInsideAssets(std::string_view path);
// "a template", "a sprite"; a data asset with its type: "a \"BoxMesh\" data asset".
std::string DescribeKind(AssetKind kind, std::string_view dataType = {});

// Loads one asset of type T from `file` (the full path), and may say which kind T is
// (`static constexpr AssetKind kKind`; a data asset if it does not). Specialise for new asset
// types.
template <class T, class = void>
struct AssetTraits;

template <class T>
constexpr AssetKind KindOf() {
  if constexpr (requires { AssetTraits<T>::kKind; }) {
    return AssetTraits<T>::kKind;
  } else {
    return AssetKind::DataAsset;
  }
}

// Data assets: plain records with declared fields.
template <class T>
  requires(HasDeclaredFields<T> && !std::is_base_of_v<Object, T>)
struct AssetTraits<T> {
  static std::shared_ptr<T> Load(AssetDatabase& db, const std::string& path, LoadErrors& errors);
};

// What a reference to T wants, in the words of DescribeKind.
template <class T>
std::string DescribeKindOf() {
  if constexpr (KindOf<T>() == AssetKind::DataAsset) {
    return DescribeKind(AssetKind::DataAsset, TypeNameOf<T>());
  } else {
    return DescribeKind(KindOf<T>());
  }
}

// Reads the JSON of a data asset of type `type`: an object whose "type" names that type. On
// anything else, an error at the file's "type" naming what was expected and what was found.
bool ReadDataAssetJson(AssetDatabase& db, const std::string& path, const std::string& type, Json& out,
                       LoadErrors& errors);
// The "type" a data asset's JSON names, or empty with an error at `path`.
std::string DataAssetTypeOf(const Json& j, const std::string& path, LoadErrors& errors);

// A template: an entity (with its subtree) that is cloned at run time.
class EntityTemplate {
 public:
  EntityTemplate(World& world, Entity* root);
  ~EntityTemplate();
  Entity* Root() const { return root_.Get(); }

 private:
  World& world_;
  Ref<Entity> root_;
};

template <>
struct AssetTraits<EntityTemplate> {
  static constexpr AssetKind kKind = AssetKind::Template;
  static std::shared_ptr<EntityTemplate> Load(AssetDatabase& db, const std::string& path,
                                              LoadErrors& errors);
};

class AssetDatabase {
 public:
  explicit AssetDatabase(World& world);
  World& world() const { return world_; }

  // The assets folder; also reads the project settings (assets/project.json) found there.
  void SetRoot(const std::filesystem::path& root);
  const std::filesystem::path& Root() const { return root_; }

  // The full path of an asset, or empty (with an error added) when the path is unsafe.
  std::filesystem::path Resolve(const std::string& path, LoadErrors& errors) const;
  // Reads and parses a JSON file; parse errors name the line and column. `bytesRead`, if given,
  // gets the file's size.
  bool ReadJson(const std::string& path, Json& out, LoadErrors& errors, size_t* bytesRead = nullptr) const;
  // JSON read ahead of its load (asset_prefetch.h): the next ReadJson of `path` takes it in
  // place of reading the file. DropHeld lets it go unused.
  void HoldParsed(const std::string& path, Json json) { held_.insert_or_assign(path, std::move(json)); }
  void DropHeld(const std::string& path) { held_.erase(path); }

  // Why `path` cannot be an asset of type T (it lies in another kind's folder, or is held as
  // another type), or empty. Paths that leave the folder are left to Load to refuse.
  template <class T>
  std::string KindProblem(const std::string& path) const {
    return KindProblem(path, std::type_index(typeid(T)), KindOf<T>(), DescribeKindOf<T>());
  }

  template <class T>
  std::shared_ptr<const T> Load(const std::string& path, LoadErrors& errors) {
    // Loaded before as a T: the path passed every check then. A level names the same few
    // templates, meshes and materials hundreds of times.
    if (auto it = cache_.find(path); it != cache_.end() && it->second.type == std::type_index(typeid(T))) {
      return std::static_pointer_cast<const T>(it->second.asset);
    }
    if (Resolve(path, errors).empty()) return nullptr;
    if (const std::string problem = KindProblem<T>(path); !problem.empty()) {
      AddError(path, problem, errors);
      return nullptr;
    }
    if (auto cached = Cached(path)) return std::static_pointer_cast<const T>(cached);
    if (!BeginLoad(path, errors)) return nullptr;
    std::shared_ptr<T> asset = AssetTraits<T>::Load(*this, path, errors);
    EndLoad(path, asset, std::type_index(typeid(T)), DescribeKindOf<T>());
    return asset;
  }
  bool IsLoaded(const std::string& path) const { return cache_.count(path) != 0; }
  size_t LoadedCount() const { return cache_.size(); }
  // Drops every asset that only the database holds; returns how many went.
  size_t ReleaseUnreferenced();
  void Clear() { cache_.clear(); }

 private:
  // A loaded asset and the type it was loaded as.
  struct Entry {
    std::shared_ptr<void> asset;
    std::type_index type;
    std::string kind;  // DescribeKindOf that type
  };
  std::string KindProblem(const std::string& path, std::type_index type, AssetKind kind,
                          const std::string& wanted) const;
  static void AddError(const std::string& path, const std::string& message, LoadErrors& errors);
  std::shared_ptr<void> Cached(const std::string& path) const;
  bool BeginLoad(const std::string& path, LoadErrors& errors);
  void EndLoad(const std::string& path, std::shared_ptr<void> asset, std::type_index type, std::string kind);

  World& world_;
  std::filesystem::path root_;
  std::map<std::string, Entry> cache_;
  std::vector<std::string> loading_;  // the chain of files being loaded, to catch cycles
  // Taken by the read it waits for, which is const as any read of the folder is.
  mutable std::map<std::string, Json> held_;
};

// Data-asset types by the name their files give in "type", so a checker can load any file.
class DataAssetTypes {
 public:
  using Loader = bool (*)(AssetDatabase&, const std::string& path, LoadErrors&);
  static DataAssetTypes& Global();
  template <class T>
  void Register() {
    Type type;
    type.load = [](AssetDatabase& db, const std::string& path, LoadErrors& e) { return db.Load<T>(path, e) != nullptr; };
    type.fields = &FieldsOf<T>();
    type.defaults = [] {
      T fresh;
      FieldsOf<T>().ApplyDefaults(&fresh);
      return FieldsOf<T>().WriteAll(&fresh);
    };
    loaders_[TypeNameOf<T>()] = type;
  }
  Loader Find(const std::string& name) const {
    auto it = loaders_.find(name);
    return it == loaders_.end() ? nullptr : it->second.load;
  }
  // The declared fields of a registered type, and its defaults written as data; null when unknown.
  const FieldListBase* FieldsOfType(const std::string& name) const {
    auto it = loaders_.find(name);
    return it == loaders_.end() ? nullptr : it->second.fields;
  }
  Json DefaultsOf(const std::string& name) const {
    auto it = loaders_.find(name);
    return it == loaders_.end() ? Json() : it->second.defaults();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& [name, type] : loaders_) out.push_back(name);
    return out;
  }

 private:
  struct Type {
    Loader load;
    const FieldListBase* fields;
    Json (*defaults)();
  };
  std::map<std::string, Type> loaders_;
};

// The path of an AssetRef that names none.
inline const std::string& EmptyAssetPath() {
  static const std::string empty;
  return empty;
}

// A reference to an asset by its path under the assets folder. Copies share the path: a clone
// of a template copies every reference its components hold, and a renderer takes one material
// after another in play (a thrown piece takes its vehicle's), and neither allocates.
template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  AssetRef(std::string path, std::shared_ptr<const T> asset)
      : path_(path.empty() ? nullptr : std::make_shared<const std::string>(std::move(path))), asset_(std::move(asset)) {}
  const T* Get() const { return asset_.get(); }
  const T* operator->() const { return asset_.get(); }
  const T& operator*() const { return *asset_; }
  explicit operator bool() const { return asset_ != nullptr; }
  const std::string& Path() const { return path_ ? *path_ : EmptyAssetPath(); }
  bool operator==(const AssetRef& o) const { return asset_ == o.asset_; }

 private:
  std::shared_ptr<const std::string> path_;
  std::shared_ptr<const T> asset_;
};

template <class T>
struct FieldCodec<AssetRef<T>> : PlainCopy<AssetRef<T>> {
  static std::string Label() { return "an asset path"; }
  static bool Read(const Json& j, AssetRef<T>& out, FieldReadContext& ctx) {
    out = {};
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return true;
    if (!j.is_string()) return ctx.Fail("expected " + Label() + ", got " + JsonKind(j)), false;
    if (!ctx.assets) return ctx.Fail("asset references are not allowed here"), false;
    const std::string path = j.get<std::string>();
    if (const std::string problem = ctx.assets->KindProblem<T>(path); !problem.empty()) {
      return ctx.Fail(problem), false;
    }
    LoadErrors inner;
    auto asset = ctx.assets->Load<T>(path, inner);
    if (ctx.errors) ctx.errors->Append(inner);
    if (!asset) {
      if (inner.Empty()) ctx.Fail("cannot load asset \"" + path + "\"");
      else ctx.Fail("asset \"" + path + "\" has errors (listed above)");
      return false;
    }
    out = AssetRef<T>(path, std::move(asset));
    return true;
  }
  static Json Write(const AssetRef<T>& v) { return v ? Json(v.Path()) : Json(nullptr); }
};

template <class T>
  requires(HasDeclaredFields<T> && !std::is_base_of_v<Object, T>)
std::shared_ptr<T> AssetTraits<T>::Load(AssetDatabase& db, const std::string& path, LoadErrors& errors) {
  Json j;
  if (!ReadDataAssetJson(db, path, TypeNameOf<T>(), j, errors)) return nullptr;
  FieldReadContext ctx;
  ctx.errors = &errors;
  ctx.where.file = path;
  ctx.assets = &db;
  auto asset = std::make_shared<T>();
  FieldsOf<T>().ApplyDefaults(asset.get());
  if (!FieldsOf<T>().ReadObject(j, asset.get(), ctx, {"type"})) return nullptr;
  return asset;
}

}  // namespace engine
