#include "render/text_label.h"

#include "render/render_world.h"

namespace engine {

void TextLabel::ValidateFields(std::vector<FieldIssue>& issues) const {
  if (!(size > 0.0f)) issues.push_back({"size", "must be greater than 0"});
}

void TextLabel::OnEnable() {
  if (RenderWorld* rw = RenderWorld::Of(world())) rw->Add(*this);
}

void TextLabel::OnDisable() {
  if (RenderWorld* rw = RenderWorld::Of(world())) rw->Remove(*this);
}

}  // namespace engine
