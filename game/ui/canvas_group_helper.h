#pragma once
#include "ui/canvas_group.h"

namespace UI {

// The two canvas-group switches every screen uses.
struct CanvasGroupHelper {
  static void Toggle(engine::ui::CanvasGroup& group, bool opened) {
    group.alpha = opened ? 1.0f : 0.0f;
    group.interactable = opened;
    group.blocksRaycasts = opened;
  }
  static void SetInactive(engine::ui::CanvasGroup& group) {
    group.interactable = false;
    group.blocksRaycasts = false;
  }
};

}  // namespace UI
