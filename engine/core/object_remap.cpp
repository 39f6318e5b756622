#include "core/object_remap.h"

#include <algorithm>

namespace engine {

void ObjectRemap::Index() {
  // At most half full, so a look-up that misses stops within a few slots.
  size_t size = 16;
  while (size < 2 * pairs_.size()) size *= 2;
  mask_ = static_cast<uint32_t>(size - 1);
  // Only the part in use is cleared: a small clone after a racer's must not pay for the racer's room.
  if (slots_.size() < size) slots_.resize(size);
  std::fill(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(size), 0u);
  for (size_t i = 0; i < pairs_.size(); ++i) {
    size_t s = Slot(pairs_[i].first, mask_);
    while (slots_[s] != 0) s = (s + 1) & mask_;
    slots_[s] = static_cast<uint32_t>(i + 1);
  }
  indexed_ = true;
}

Object* ObjectRemap::Find(const Object* original) const {
  if (!indexed_ || !original) return nullptr;
  for (size_t s = Slot(original, mask_);; s = (s + 1) & mask_) {
    const uint32_t at = slots_[s];
    if (at == 0) return nullptr;
    if (pairs_[at - 1].first == original) return pairs_[at - 1].second;
  }
}

}  // namespace engine
