/*
 * Decides whether a tap on a screen's button would land, going from the canvas group's flags and
 * the button's scale to a hit test at its centre.
 */
#include "screen_button.h"

#include "core/entity.h"
#include "game/ui/canvas_manager.h"
#include "ui/button.h"
#include "ui/rect_transform.h"
#include "ui/scripted_pointer.h"
#include "ui/ui_system.h"

namespace app {

bool PressableAt(engine::ui::UiSystem& ui, const UI::CanvasManagers::CanvasManager& screen,
                 const engine::ui::Button* button, glm::vec2& at) {
  if (!button || !screen.canvasGroup) return false;
  const engine::ui::CanvasGroup& group = *screen.canvasGroup;
  if (!group.interactable || !group.blocksRaycasts || group.alpha < 0.99f) return false;
  if (button->transform().LocalScale().x < 0.99f) return false;
  engine::ui::RectTransform* rect = button->rectTransform();
  // Writes the centre to at before the hit test, so callers may use at only on true.
  if (!rect || !engine::ui::ScriptedPointer::CenterOf(*rect, at)) return false;
  engine::ui::RectTransform* hit = ui.HitTest(at);
  return hit && (hit == rect || hit->entity().IsDescendantOf(&rect->entity()));
}

}  // namespace app
