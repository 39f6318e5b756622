#pragma once
// What became what in a clone: each object of the copied subtree and its copy, looked up by the
// original. A racer's clone maps a few thousand objects and looks up only the few references
// its fields hold, so the pairs go into a plain list as they are made and an open-addressing
// index over them is built once (a sort of the list cost a twentieth of a level's load).
// Both lists keep their room between clones: a world reuses one remap for all its clones.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/object.h"

namespace engine {

class ObjectRemap {
 public:
  void Clear() {
    pairs_.clear();
    indexed_ = false;
  }
  // Each original once; Find is valid after Index.
  void Add(const Object* original, Object* copy) { pairs_.emplace_back(original, copy); }
  void Index();
  // The copy of `original`, or null when it is not part of the copied subtree.
  Object* Find(const Object* original) const;
  size_t Size() const { return pairs_.size(); }

 private:
  static size_t Slot(const Object* o, uint32_t mask) {
    // Objects lie at least 8 bytes apart; Fibonacci hashing spreads the remaining bits.
    return static_cast<size_t>(((reinterpret_cast<uintptr_t>(o) >> 3) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
  }

  std::vector<std::pair<const Object*, Object*>> pairs_;
  std::vector<uint32_t> slots_;  // 1 + position in pairs_, 0 for an empty slot
  uint32_t mask_ = 0;
  bool indexed_ = false;
};

}  // namespace engine
