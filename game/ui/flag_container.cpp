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
  const engine::AssetRef<engine::Sprite>& s =
      spriteContainer[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(spriteContainer.size())))];
  if (Used(s.Get())) {
    if (_usedSprites.size() == spriteContainer.size()) _usedSprites.clear();
    return GetRandomFlag();
  }
  _usedSprites.push_back(s.Get());
  return s;
}

}  // namespace UI
