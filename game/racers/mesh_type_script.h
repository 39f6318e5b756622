#pragma once
// Team colours: each MeshColorCombine lists body parts and the material each team colour gives
// them; SetColor paints them all. Called by designer-made bindings (see TeamColorBinding).
#include <vector>

#include "core/assets.h"
#include "core/entity.h"
#include "core/fields.h"
#include "game/racers/player_enums.h"
#include "render/material.h"
#include "render/renderer.h"

namespace Players {

struct MeshColorCombine {
  std::vector<engine::Ref<engine::Renderer>> renderers;
  engine::AssetRef<engine::Material> blueMat;  // also for None
  engine::AssetRef<engine::Material> redMat;
  engine::AssetRef<engine::Material> yellowMat;

  static void DeclareFields(engine::FieldList<MeshColorCombine>& f) {
    f.Add("renderers", &MeshColorCombine::renderers);
    f.Add("blueMat", &MeshColorCombine::blueMat);
    f.Add("redMat", &MeshColorCombine::redMat);
    f.Add("yellowMat", &MeshColorCombine::yellowMat);
  }

  void SetRenderMaterial(Players::PlayerColor playerColor) const;
};

class MeshTypeScript : public engine::Component {
 public:
  std::vector<MeshColorCombine> meshColorCombines;

  static void DeclareFields(engine::FieldList<MeshTypeScript>& f) {
    f.Add("meshColorCombines", &MeshTypeScript::meshColorCombines);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void SetColor(Players::PlayerColor color) const;
};

}  // namespace Players
