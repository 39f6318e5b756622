#include "core/asset_prefetch.h"

#include <algorithm>

#include "core/assets.h"

namespace engine {
namespace {

// A path an asset reference could hold to a template or a data asset.
bool NamesLoadableAsset(const std::string& s) {
  constexpr std::string_view kJson = ".json";
  if (s.size() <= kJson.size() || !s.ends_with(kJson) || !StaysInsideAssets(s)) return false;
  const AssetKind kind = KindOfPath(s);
  return kind == AssetKind::Template || kind == AssetKind::DataAsset;
}

}  // namespace

AssetPrefetch::AssetPrefetch(AssetDatabase& db) : db_(db) {}

AssetPrefetch::~AssetPrefetch() {
  for (const Pending& p : queue_) {
    if (p.read) db_.DropHeld(p.path);
  }
}

void AssetPrefetch::Add(const Json& json) {
  // Walked with a stack of its own: designer data may nest deeper than the call stack would like.
  std::vector<const Json*> walk{&json};
  std::vector<std::string> found;
  while (!walk.empty()) {
    const Json* j = walk.back();
    walk.pop_back();
    if (j->is_string()) {
      const std::string& s = j->get_ref<const std::string&>();
      if (NamesLoadableAsset(s) && !db_.IsLoaded(s) && seen_.insert(s).second) found.push_back(s);
    } else if (j->is_structured()) {
      for (const Json& child : *j) walk.push_back(&child);
    }
  }
  // The walk visits children last to first, so the queue's back, done first, is the file's first name.
  for (std::string& path : found) queue_.push_back({std::move(path)});
}

bool AssetPrefetch::Step(size_t budgetBytes) {
  size_t spent = 0;
  while (!queue_.empty() && spent < budgetBytes) {
    const size_t at = queue_.size() - 1;
    if (queue_[at].read) {
      const Pending p = std::move(queue_[at]);
      queue_.pop_back();
      Load(p);
      spent += p.bytes;
      continue;
    }
    queue_[at].read = true;
    Json j;
    LoadErrors ignored;  // the scene's build reports them, where they belong
    size_t bytes = 0;
    if (!db_.ReadJson(queue_[at].path, j, ignored, &bytes)) {
      queue_.pop_back();
      continue;
    }
    queue_[at].bytes = std::max<size_t>(bytes, 1);
    spent += queue_[at].bytes;
    if (KindOfPath(queue_[at].path) == AssetKind::DataAsset) {
      if (!j.is_object() || !j.contains("type") || !j["type"].is_string() ||
          !DataAssetTypes::Global().Find(j["type"].get<std::string>())) {
        queue_.pop_back();  // not a data asset this runtime knows: left to the build
        continue;
      }
      queue_[at].dataType = j["type"].get<std::string>();
    }
    Add(j);  // what it names goes first
    db_.HoldParsed(queue_[at].path, std::move(j));
  }
  return !queue_.empty();
}

void AssetPrefetch::Load(const Pending& p) {
  LoadErrors ignored;
  if (p.dataType.empty()) {
    db_.Load<EntityTemplate>(p.path, ignored);
  } else if (const DataAssetTypes::Loader load = DataAssetTypes::Global().Find(p.dataType)) {
    load(db_, p.path, ignored);
  }
  db_.DropHeld(p.path);  // a load refused before it read the file leaves it
  if (db_.IsLoaded(p.path)) ++loaded_;
}

}  // namespace engine
