/*
 * Turns a team colour into materials: SetColor goes through the body's combinations, each picks
 * its material once and hands it to its renderers. Validation reports the materials that have no
 * fallback, and painting skips renderers that are unset.
 */
#include "game/racers/mesh_type_script.h"

namespace Players {

const engine::AssetRef<engine::Material>& MeshColorCombine::MaterialOf(PlayerColor playerColor) const {
  // The reference return type must stay explicit. A deduced one would return a copy, and
  // MaterialOf would then hand out a reference to a temporary that is already gone.
  auto orBlue = [this](const engine::AssetRef<engine::Material>& m) -> const engine::AssetRef<engine::Material>& {
    return m ? m : blueMat;
  };
  switch (playerColor) {
    // Red and yellow are returned even when unset, which is why ValidateFields demands them along
    // with blue, the fallback for the others.
    case PlayerColor::Red: return redMat;
    case PlayerColor::Yellow: return yellowMat;
    case PlayerColor::Green: return orBlue(greenMat);
    case PlayerColor::Purple: return orBlue(purpleMat);
    case PlayerColor::Orange: return orBlue(orangeMat);
    case PlayerColor::Pink: return orBlue(pinkMat);
    case PlayerColor::Blue:
    case PlayerColor::None: break;
  }
  return blueMat;
}

void MeshColorCombine::SetRenderMaterial(PlayerColor playerColor) const {
  const engine::AssetRef<engine::Material>& mat = MaterialOf(playerColor);
  for (const auto& renderer : renderers) {
    if (renderer) renderer->SetMaterial(mat);
  }
}

void MeshTypeScript::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  for (size_t i = 0; i < meshColorCombines.size(); ++i) {
    const MeshColorCombine& c = meshColorCombines[i];
    // Names the faulty element by its path, for example "meshColorCombines[1].renderers[0]" for
    // the first renderer of the second combination.
    const std::string at = "meshColorCombines[" + std::to_string(i) + "]";
    if (!c.blueMat || !c.redMat || !c.yellowMat) issues.push_back({at, "needs blueMat, redMat and yellowMat"});
    for (size_t j = 0; j < c.renderers.size(); ++j) {
      if (!c.renderers[j]) issues.push_back({at + ".renderers[" + std::to_string(j) + "]", "must be set"});
    }
  }
}

void MeshTypeScript::SetColor(PlayerColor color) const {
  for (const MeshColorCombine& c : meshColorCombines) c.SetRenderMaterial(color);
}

}  // namespace Players
