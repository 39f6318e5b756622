/*
 * Keeps the process's one list of layer names, in which a name's position is its layer number, and
 * converts between the two by linear search and bounds-checked indexing.
 */
#include "core/layers.h"

#include <algorithm>

namespace engine {

LayerNames& LayerNames::Global() {
  static LayerNames layers;
  return layers;
}

void LayerNames::Set(std::vector<std::string> names) {
  if (std::find(names.begin(), names.end(), "Default") == names.end()) {
    names.insert(names.begin(), "Default");
  }
  names_ = std::move(names);
}

std::optional<int> LayerNames::Find(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return static_cast<int>(i);
  }
  return std::nullopt;
}

const std::string& LayerNames::Name(int layer) const {
  // Name returns a reference, so the empty result for an out-of-range number has to outlive the
  // call.
  static const std::string none;
  return layer >= 0 && static_cast<size_t>(layer) < names_.size() ? names_[static_cast<size_t>(layer)] : none;
}

}  // namespace engine
