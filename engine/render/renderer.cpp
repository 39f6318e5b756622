#include "render/renderer.h"

#include "core/entity.h"
#include "core/world.h"
#include "render/highlight_effect.h"
#include "render/render_world.h"

namespace engine {

void Renderer::ValidateFields(std::vector<FieldIssue>& issues) const {
  if (!mesh_) issues.push_back({"mesh", "a renderer needs a mesh"});
}

const engine::Material& Renderer::DrawMaterial() const {
  static const engine::Material plain;
  return material_ ? *material_ : plain;
}

void Renderer::Rebatch() {
  if (!batch_) return;  // not drawn now; it joins the right batch when it becomes live
  RenderWorld* rw = RenderWorld::Of(world());
  if (!rw) return;
  rw->Remove(*this);
  rw->Add(*this);
}

void Renderer::SetMesh(MeshRef mesh) {
  const bool drawn = batch_ != nullptr;
  mesh_ = std::move(mesh);
  if (drawn) {
    Rebatch();
  } else if (IsActiveAndEnabled()) {
    if (RenderWorld* rw = RenderWorld::Of(world())) rw->Add(*this);  // a mesh at last
  }
}

void Renderer::SetMaterial(const AssetRef<engine::Material>& material) {
  // By reference: thrown pieces take their vehicle's material many times a second, and a copy
  // would copy the path.
  if (material == material_) return;
  material_ = material;
  Rebatch();
}

void Renderer::SetCastShadows(bool cast) {
  if (cast == castShadows_) return;
  castShadows_ = cast;
  Rebatch();
}

void Renderer::OnEnable() {
  highlight_.Reset(entity().FindComponentUpward<HighlightEffect>());
  if (RenderWorld* rw = RenderWorld::Of(world())) rw->Add(*this);
}

void Renderer::OnDisable() {
  if (RenderWorld* rw = RenderWorld::Of(world())) rw->Remove(*this);
}

}  // namespace engine
