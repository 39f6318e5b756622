#include "autoplay.h"

#include "game/flow/game_manager.h"
#include "game/racers/player_base.h"
#include "game/ui/ui_manager.h"
#include "core/entity.h"
#include "input/input.h"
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
    Drive(gm->GameState() == GameStates::GAME);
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

// Straight up the road, unless a stack errand (autoplay_stacks.h) leads elsewhere; steered with
// the arrow keys, as a person at a keyboard does.
void Autoplay::Drive(bool racing) {
  auto* gm = Managers::GameManager::Instance();
  LevelInfo* level = gm->levelInfo.Get();
  auto* user = dynamic_cast<Players::PlayerBase*>(gm->userPlayer.Get());
  engine::Input& input = ui_.input();
  glm::vec2 way(0, racing ? 1.0f : 0.0f);
  if (racing && level && user) {
    if (const auto errand = stackErrands_.Choose(*level, *user)) way = *errand;
    // The joystick steers in the racer's own axes: right is its x, up its z.
    const glm::vec3 local = glm::inverse(user->transform().Rotation()) * glm::vec3(way.x, 0, way.y);
    way = {local.x, local.z};
  }
  const float length = glm::length(way);
  const glm::vec2 d = length > 0.3f ? way / length : glm::vec2(0.0f);
  auto hold = [&input](engine::Key key, bool down) {
    if (down != input.KeyHeld(key)) down ? input.KeyDown(key) : input.KeyUp(key);
  };
  hold(engine::Key::Up, d.y > 0.38f);
  hold(engine::Key::Down, d.y < -0.38f);
  hold(engine::Key::Right, d.x > 0.38f);
  hold(engine::Key::Left, d.x < -0.38f);
}

}  // namespace app
