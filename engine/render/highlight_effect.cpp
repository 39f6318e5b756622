#include "render/highlight_effect.h"

#include <vector>

#include "core/entity.h"
#include "render/renderer.h"

namespace engine {

void HighlightEffect::OnEnable() {
  // Renderers that became live before this effect existed learn of it here.
  std::vector<Renderer*> renderers;
  entity().FindComponentsInDescendants<Renderer>(renderers, true);
  for (Renderer* r : renderers) {
    if (!r->highlight_) r->highlight_.Reset(this);
  }
}

}  // namespace engine
