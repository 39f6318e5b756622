#include "autoplay.h"

#include "game/flow/game_manager.h"
#include "game/ui/ui_manager.h"
#include "core/entity.h"
#include "ui/rect_transform.h"

namespace app {

Autoplay::Autoplay(engine::World& world, engine::ui::UiSystem& ui) : world_(world), ui_(ui) {
  ui_.Attach(pointer_);
  // Decides after the frame's updates and tweens, for the next frame's input.
  hook_ = world_.AddHook(engine::FramePhase::ScriptedInput, [this] { Decide(); });
}

Autoplay::~Autoplay() {
  world_.RemoveHook(hook_);
  ui_.Detach(pointer_);
}

void Autoplay::Decide() {
  auto* gm = Managers::GameManager::Instance();
  auto* uim = UI::UIManager::Instance();
  if (!gm || !uim || !pointer_.Idle()) return;
  if (gm->GameState() != GameStates::MENU) {
    pressedThisMenu_ = false;
    return;
  }
  if (pressedThisMenu_ || uim->CurrentUIState() != UI::UIManager::UIState::Menu) return;
  auto* menu = uim->MENU.Get();
  if (!menu || !menu->canvasGroup || !menu->playButton) return;
  // Pressable: the menu is open and interactable, and the button has grown in.
  const engine::ui::CanvasGroup& group = *menu->canvasGroup;
  if (!group.interactable || !group.blocksRaycasts || group.alpha < 0.99f) return;
  if (menu->playButton->transform().LocalScale().x < 0.99f) return;
  engine::ui::RectTransform* rect = menu->playButton->rectTransform();
  glm::vec2 center;
  if (!rect || !engine::ui::ScriptedPointer::CenterOf(*rect, center)) return;
  // Something in front (the loading screen) would take the tap.
  engine::ui::RectTransform* hit = ui_.HitTest(center);
  if (!hit || (hit != rect && !hit->entity().IsDescendantOf(&rect->entity()))) return;
  pointer_.Tap(center);
  pressedThisMenu_ = true;
}

}  // namespace app
