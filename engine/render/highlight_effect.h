#pragma once
// The highlight effect on a body: a rim light over every renderer on its entity and below,
// shown while the component is enabled ("switch it on and off" is SetEnabled).
#include "core/color.h"
#include "core/component.h"
#include "core/component_type.h"
#include "core/fields.h"

namespace engine {

class HighlightEffect final : public Component {
 public:
  static void DeclareFields(FieldList<HighlightEffect>& f) {
    f.Add("color", &HighlightEffect::color, Color{1.0f, 0.85f, 0.35f, 1.0f});
    f.Add("intensity", &HighlightEffect::intensity, 1.5f).AtLeast(0);
    f.Add("width", &HighlightEffect::width, 0.6f).Within(0, 1);
  }

  Color color{1.0f, 0.85f, 0.35f, 1.0f};
  float intensity = 1.5f;
  float width = 0.6f;  // 0..1: how far the rim reaches in from the silhouette

  // Shown: enabled on an active entity.
  bool Shown() const { return IsActiveAndEnabled(); }

  void OnEnable() override;
};

}  // namespace engine
