#pragma once
// Which layers interact. Every pair of layers collides (and reports triggers) unless the
// project data names it in the ignore list. In assets/project.json:
//
//   {"layers": ["Default", "Racer", "Picked"],
//    "collisionMatrix": {"ignore": [["Picked", "Racer"], ["Picked", "Picked"]]}}
//
// Layer indices follow the "layers" array ("Default" is put first when missing, as the layer
// names do). Other top-level keys of the file are not this reader's business and are skipped;
// a missing "collisionMatrix" means every layer meets every layer.
#include <cstdint>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/load_errors.h"

namespace engine {

// A set of layers for queries (ray casts...): bit n stands for layer n.
using LayerMask = uint64_t;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};
// The mask of one layer; empty for a layer outside 0..63.
constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < 64 ? LayerMask{1} << layer : 0; }
// Layers outside 0..63 are only in the mask of every layer.
constexpr bool InLayerMask(LayerMask mask, int layer) {
  return layer >= 0 && layer < 64 ? ((mask >> layer) & 1) != 0 : mask == kAllLayers;
}

class CollisionMatrix {
 public:
  static constexpr int kMaxLayers = 64;

  // Layers outside 0..kMaxLayers-1 behave as if every pair with them collides.
  bool Collides(int a, int b) const;
  void SetCollides(int a, int b, bool collides);
  // All layers meet all layers again.
  void Reset();

  // Reads the "collisionMatrix" section of a parsed project file. Errors name `file` and the
  // place in it; on error the matrix keeps every pair it could read.
  bool Read(const Json& project, const std::string& file, LoadErrors& errors);

  bool operator==(const CollisionMatrix&) const = default;

 private:
  // ignored_[a] has bit b set when layers a and b do not interact (kept symmetric).
  uint64_t ignored_[kMaxLayers] = {};
};

}  // namespace engine
