#pragma once
// The level's flag pictures (on the LevelInfo entity): each GetRandomFlag() hands out one drawn
// at random, without repeating a picture until every distinct picture of the set has been
// handed out; then a new round starts. A picture listed twice counts once for the round (it is
// drawn twice as often).
#include <vector>

#include "core/assets.h"
#include "core/entity.h"
#include "core/fields.h"
#include "render/sprite.h"

namespace UI {

class FlagContainer : public engine::Component {
 public:
  std::vector<engine::AssetRef<engine::Sprite>> spriteContainer;

  static void DeclareFields(engine::FieldList<FlagContainer>& f) { f.Add("spriteContainer", &FlagContainer::spriteContainer); }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  // None only when the set holds no picture.
  engine::AssetRef<engine::Sprite> GetRandomFlag();

 private:
  bool Used(const engine::Sprite* sprite) const;
  size_t DistinctCount() const;
  std::vector<const engine::Sprite*> _usedSprites;
};

}  // namespace UI
