/*
 * Keeps the label registered with its world's RenderWorld while enabled; without one, nothing
 * happens.
 */
#include "render/text_label.h"

#include "render/render_world.h"

namespace engine {

void TextLabel::OnEnable() {
  if (RenderWorld* rw = RenderWorld::Of(world())) rw->Add(*this);
}

void TextLabel::OnDisable() {
  if (RenderWorld* rw = RenderWorld::Of(world())) rw->Remove(*this);
}

}  // namespace engine
