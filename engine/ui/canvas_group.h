#pragma once
// A canvas group: one switch for a whole subtree. Its alpha multiplies into every element
// below it; interactable = false makes every control below refuse pointers; blocksRaycasts
// = false lets pointers pass through the subtree to what lies behind. Nested groups multiply
// their alphas and combine their flags (a subtree is interactable only if every group above
// it is).
#include <vector>

#include "core/component_type.h"
#include "core/fields.h"
#include "ui/widget.h"

namespace engine::ui {

class CanvasGroup final : public Widget {
 public:
  static void DeclareFields(FieldList<CanvasGroup>& f) {
    f.Add("alpha", &CanvasGroup::alpha, 1.0f);
    f.Add("interactable", &CanvasGroup::interactable, true);
    f.Add("blocksRaycasts", &CanvasGroup::blocksRaycasts, true);
  }

  void ValidateFields(std::vector<FieldIssue>& issues) const {
    if (!(alpha >= 0 && alpha <= 1)) issues.push_back({"alpha", "must be between 0 and 1"});
  }

  float alpha = 1.0f;  // used clamped to 0..1 (a tween may overshoot)
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace engine::ui
