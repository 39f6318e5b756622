#include "render/highlight_effect.h"

#include "core/entity.h"
#include "render/renderer.h"

namespace engine {

void HighlightEffect::OnEnable() {
  // Renderers that became live before this effect existed learn of it here. The subtree is
  // walked in place: the effect is switched on at every piece a racer collects.
  auto claim = [this](auto& self, const Entity& e) -> void {
    for (const auto& c : e.Components()) {
      if (c->IsDestroying()) continue;
      if (auto* r = dynamic_cast<Renderer*>(c.get()); r && !r->highlight_) r->highlight_.Reset(this);
    }
    for (const Entity* child : e.Children()) self(self, *child);
  };
  claim(claim, entity());
}

}  // namespace engine
