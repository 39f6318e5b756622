#pragma once
// Loading ahead, in steps. A scene names templates and data assets, and they name others in
// turn: a racer template names its vehicles, each vehicle its meshes and materials. Loaded where
// they are first named, such a chain is built in one go, inside one entity of the scene's build.
// Loaded ahead, one file at a time and the files a file names before it, the same work spreads
// over as many frames as its budget asks.
//
// Each file is read once: its parsed JSON waits in the asset database until the load that needs
// it takes it (AssetDatabase::HoldParsed). Names are found by their look: any string in the
// JSON that is a relative path ending in ".json" under templates/ or outside the folders of the
// other kinds. Nothing here reports an error: a file that cannot be read or loaded is left out,
// and the scene's own build loads it again where its errors name the entity and field that
// named it. A string that only looks like a path costs a failed open.
#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/fields.h"

namespace engine {

class AssetDatabase;

class AssetPrefetch {
 public:
  explicit AssetPrefetch(AssetDatabase& db);
  // Lets go of the JSON it read and no load took.
  ~AssetPrefetch();
  AssetPrefetch(const AssetPrefetch&) = delete;
  AssetPrefetch& operator=(const AssetPrefetch&) = delete;

  // Queues the assets that `json` names and that are not loaded yet; they are done before what
  // is already queued.
  void Add(const Json& json);
  // Reads and loads queued files until `budgetBytes` of JSON have been read and loaded (a file
  // counts once when read and once when loaded, and is never split, so a step may run over by
  // one file). True while work remains.
  bool Step(size_t budgetBytes);
  bool Done() const { return queue_.empty(); }
  // Files loaded so far.
  size_t Loaded() const { return loaded_; }

 private:
  struct Pending {
    std::string path;
    bool read = false;
    size_t bytes = 0;
    std::string dataType = {};  // a data asset's "type"
  };
  // Loads the file at the back of the queue, whose own names are loaded by now.
  void Load(const Pending& p);

  AssetDatabase& db_;
  std::vector<Pending> queue_;  // last in, first done
  std::unordered_set<std::string> seen_;
  size_t loaded_ = 0;
};

}  // namespace engine
