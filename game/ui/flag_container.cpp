/*
 * Draws random pictures in rounds, remembering in _usedSprites which ones the current round has
 * given out. GetRandomFlag compares that list with DistinctCount to see when a round is over.
 */
#include "game/ui/flag_container.h"

#include <algorithm>

#include "core/random.h"

namespace UI {

void FlagContainer::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  if (spriteContainer.empty()) issues.push_back({"spriteContainer", "needs at least one flag picture"});
  for (size_t i = 0; i < spriteContainer.size(); ++i) {
    if (!spriteContainer[i]) issues.push_back({"spriteContainer[" + std::to_string(i) + "]", "must name a sprite"});
  }
}

bool FlagContainer::Used(const engine::Sprite* sprite) const {
  return std::find(_usedSprites.begin(), _usedSprites.end(), sprite) != _usedSprites.end();
}

// Counts an entry only if no earlier one holds the same sprite, skipping unset entries: A, B, A,
// unset gives 2.
size_t FlagContainer::DistinctCount() const {
  size_t n = 0;
  for (size_t i = 0; i < spriteContainer.size(); ++i) {
    const engine::Sprite* s = spriteContainer[i].Get();
    if (!s) continue;
    bool earlier = false;
    for (size_t j = 0; j < i && !earlier; ++j) earlier = spriteContainer[j].Get() == s;
    if (!earlier) ++n;
  }
  return n;
}

engine::AssetRef<engine::Sprite> FlagContainer::GetRandomFlag() {
  if (_usedSprites.size() >= DistinctCount()) _usedSprites.clear();  // every picture out: a new round
  // A uniform draw among the entries not handed out this round.
  int left = 0;
  for (const auto& s : spriteContainer) left += s && !Used(s.Get()) ? 1 : 0;
  // Reached when the list is empty or holds only unset entries.
  if (left == 0) return {};
  int k = engine::Random::Range(0, left);
  // Walks the same entries that were counted, using k as the number to skip. With A, B, C and B
  // used, left is 2; k = 1 passes A, ignores B and returns C.
  for (const auto& s : spriteContainer) {
    if (!s || Used(s.Get())) continue;
    if (k-- == 0) {
      _usedSprites.push_back(s.Get());
      return s;
    }
  }
  return {};
}

}  // namespace UI
