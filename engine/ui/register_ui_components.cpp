/*
 * Hands the concrete UI component types to the one global TypeRegistry; nothing here discovers
 * types by itself, so a new one needs its own Register line before designer data can use it.
 */
#include "ui/register_ui_components.h"

#include "core/component_type.h"
#include "ui/button.h"
#include "ui/canvas.h"
#include "ui/canvas_group.h"
#include "ui/image.h"
#include "ui/joystick.h"
#include "ui/key_shortcut.h"
#include "ui/rect_transform.h"
#include "ui/slider.h"
#include "ui/text.h"
#include "ui/toggle.h"

namespace engine::ui {

void RegisterUiComponents() {
  TypeRegistry& r = TypeRegistry::Global();
  r.Register<RectTransform>();
  r.Register<Canvas>();
  r.Register<CanvasGroup>();
  r.Register<Image>();
  r.Register<Text>();
  r.Register<Button>();
  r.Register<Toggle>();
  r.Register<Slider>();
  r.Register<Joystick>();
  r.Register<KeyShortcut>();
}

}  // namespace engine::ui
