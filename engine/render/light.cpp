/*
 * Registers lights and environments with their world's RenderWorld while enabled, and checks field
 * values. Enabling and disabling both do nothing when RenderWorld::Of gives null.
 */
#include "render/light.h"

#include "render/render_world.h"

namespace engine {

void DirectionalLight::ValidateFields(std::vector<FieldIssue>& issues) const {
  if (intensity < 0.0f) issues.push_back({"intensity", "must not be negative"});
  if (shadowStrength < 0.0f || shadowStrength > 1.0f)
    issues.push_back({"shadowStrength", "must be between 0 and 1"});
}

void DirectionalLight::OnEnable() {
  if (RenderWorld* rw = RenderWorld::Of(world())) rw->Add(*this);
}

void DirectionalLight::OnDisable() {
  if (RenderWorld* rw = RenderWorld::Of(world())) rw->Remove(*this);
}

void Environment::ValidateFields(std::vector<FieldIssue>& issues) const {
  // Negated so that equal distances and NaN fail too: 40 and 40 is rejected, though only with fog
  // on.
  if (fog && !(fogEnd > fogStart)) issues.push_back({"fogEnd", "must be greater than fogStart"});
}

void Environment::OnEnable() {
  if (RenderWorld* rw = RenderWorld::Of(world())) rw->Add(*this);
}

void Environment::OnDisable() {
  if (RenderWorld* rw = RenderWorld::Of(world())) rw->Remove(*this);
}

}  // namespace engine
