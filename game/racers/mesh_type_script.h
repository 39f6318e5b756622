#pragma once
// Team colours: each MeshColorCombine lists body parts and the material each team colour gives
// them; SetColor paints them all. It also names the body's animation controller. Called by designer-made bindings (see TeamColorBinding).
#include <vector>

#include "anim/animation_controller.h"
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
  // The further team colours; a colour left out paints as blue.
  engine::AssetRef<engine::Material> greenMat;
  engine::AssetRef<engine::Material> purpleMat;
  engine::AssetRef<engine::Material> orangeMat;
  engine::AssetRef<engine::Material> pinkMat;

  static void DeclareFields(engine::FieldList<MeshColorCombine>& f) {
    f.Add("renderers", &MeshColorCombine::renderers);
    f.Add("blueMat", &MeshColorCombine::blueMat);
    f.Add("redMat", &MeshColorCombine::redMat);
    f.Add("yellowMat", &MeshColorCombine::yellowMat);
    f.Add("greenMat", &MeshColorCombine::greenMat);
    f.Add("purpleMat", &MeshColorCombine::purpleMat);
    f.Add("orangeMat", &MeshColorCombine::orangeMat);
    f.Add("pinkMat", &MeshColorCombine::pinkMat);
  }

  const engine::AssetRef<engine::Material>& MaterialOf(Players::PlayerColor playerColor) const;
  void SetRenderMaterial(Players::PlayerColor playerColor) const;
};

class MeshTypeScript : public engine::Component {
 public:
  std::vector<MeshColorCombine> meshColorCombines;
  engine::Ref<engine::AnimationController> animator;  // the body's animation controller

  static void DeclareFields(engine::FieldList<MeshTypeScript>& f) {
    f.Add("meshColorCombines", &MeshTypeScript::meshColorCombines);
    f.Add("animator", &MeshTypeScript::animator);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void SetColor(Players::PlayerColor color) const;
  engine::AnimationController* Animator() const { return animator.Get(); }
};

}  // namespace Players
