#pragma once
// The renderer component: draws a mesh with a material at its entity's transform. The game
// repaints bodies and pieces by assigning another material at run time; the renderer then
// moves to the batch of its new (mesh, material) pair, so repainting costs no extra draw calls.
//
// Designer fields: "mesh" (a built-in name or a box-mesh path, see box_mesh.h), "material"
// (a material asset; none: plain white), "castShadows" (default true).
#include "core/assets.h"
#include "core/component.h"
#include "core/fields.h"
#include "render/box_mesh.h"
#include "render/material.h"

namespace engine {

class HighlightEffect;
struct RenderBatch;

class Renderer : public Component {
 public:
  static void DeclareFields(FieldList<Renderer>& f) {
    f.Add("mesh", &Renderer::mesh_);
    f.Add("material", &Renderer::material_);
    f.Add("castShadows", &Renderer::castShadows_, true);
  }
  void ValidateFields(std::vector<FieldIssue>& issues) const;

  const MeshRef& Mesh() const { return mesh_; }
  void SetMesh(MeshRef mesh);
  const AssetRef<engine::Material>& Material() const { return material_; }
  void SetMaterial(const AssetRef<engine::Material>& material);
  bool CastShadows() const { return castShadows_; }
  void SetCastShadows(bool cast);

  // The material drawn: the assigned one, or the shared plain white one.
  const engine::Material& DrawMaterial() const;
  // The highlight effect over this renderer (on its entity or an ancestor), if any.
  const HighlightEffect* Highlight() const { return highlight_.Get(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderWorld;
  friend class HighlightEffect;
  void Rebatch();

  MeshRef mesh_;
  AssetRef<engine::Material> material_;
  bool castShadows_ = true;
  Ref<HighlightEffect> highlight_;
  RenderBatch* batch_ = nullptr;  // set while the render world draws it
  uint32_t slot_ = 0;             // position in batch_->members
};

}  // namespace engine
