/*
 * Animates the state screens and turns their button clicks into calls on the game manager. An
 * animated opening first kills the tweens still running on its parts, then lets the base class
 * open the canvas, then tweens the parts into view. A close sets the canvas group inactive first,
 * tweens the parts away and ends with OnCloseDone. The menu and in-game screens call that from a
 * tween's completion, the level-complete screen from a timer. The game-over screen adds just a
 * button to the base behaviour.
 */
#include "game/ui/state_screens.h"

#include "game/core/field_rules.h"
#include "game/core/simple_timer.h"
#include "game/flow/game_manager.h"
#include "game/flow/save_manager.h"

namespace UI::CanvasManagers {
namespace {
}  // namespace

// The setter rereads x at each step, so this tween changes y alone and can run beside one that
// moves x. The rect's entity is set as the target, and that is what a caller must pass to KillAll
// to cancel it. The lambdas keep a raw pointer, so the rect has to outlive the tween.
engine::Tween TweenAnchoredY(engine::Tweens& tweens, engine::ui::RectTransform& rect, float y, float duration) {
  engine::ui::RectTransform* r = &rect;
  return tweens
      .To<float>([r] { return r->AnchoredPosition().y; },
                 [r](float v) { r->SetAnchoredPosition({r->AnchoredPosition().x, v}); }, y, duration)
      .SetTarget(&rect.entity());
}

engine::Tween TweenAnchoredX(engine::Tweens& tweens, engine::ui::RectTransform& rect, float x, float duration) {
  engine::ui::RectTransform* r = &rect;
  return tweens
      .To<float>([r] { return r->AnchoredPosition().x; },
                 [r](float v) { r->SetAnchoredPosition({v, r->AnchoredPosition().y}); }, x, duration)
      .SetTarget(&rect.entity());
}

// Changes the alpha and leaves the image's red, green and blue alone. As with the
// anchored-position helpers, the target is the entity, not the image.
engine::Tween TweenImageAlpha(engine::Tweens& tweens, engine::ui::Image& image, float alpha, float duration) {
  engine::ui::Image* img = &image;
  return tweens.To<float>([img] { return img->color.a; }, [img](float a) { img->color.a = a; }, alpha, duration)
      .SetTarget(&image.entity());
}

// ---- menu ----

void MenuCanvasManager::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  CanvasManager::ValidateFields(issues);
  Utilities::RequireSet(playButton, "playButton", issues);
}

void MenuCanvasManager::OnStart() {
  playButton->OnClick().Subscribe(engine::Delegate<void()>::Bind<&MenuCanvasManager::OnPlay>(this));
}

void MenuCanvasManager::OnPlay() { Managers::GameManager::Instance()->SetState(GameStates::GAME); }

// Opening a screen whose close is still under way cancels that close, so its end does not hide
// the screen that has just opened.
void MenuCanvasManager::OpenUI() {
  Tweens().KillAll(playButton->transform());
  CanvasManager::OpenUI();
  Tweens().Scale(playButton->transform(), 1.0f, 0.5f).SetEase(defaultEase);
}

void MenuCanvasManager::CloseUI() {
  CanvasGroupHelper::SetInactive(*canvasGroup);
  // OnCloseDone hangs on this tween, so the KillAll in OpenUI drops the shrinking and the hiding
  // together.
  Tweens().Scale(playButton->transform(), 0.0f, 0.3f).OnComplete([this] { OnCloseDone(); });
}

// ---- in-game ----

void GamePlayCanvasManager::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  CanvasManager::ValidateFields(issues);
  Utilities::RequireSet(levelArea, "levelArea", issues);
  Utilities::RequireSet(levelText, "levelText", issues);
}

void GamePlayCanvasManager::OpenUI() {
  // This is the target TweenAnchoredY sets, so a slide-out still under way stops here along with
  // its OnCloseDone.
  Tweens().KillAll(&levelArea->entity());
  CanvasManager::OpenUI();
  // Read at each opening, so the label follows the level the save manager reports at that moment.
  levelText->SetText("Level " + std::to_string(Managers::SaveManager::Instance()->GetCurrentLevel()));
  // The area rests at y -150 when open and is sent to 150 by CloseUI. A new resting place means
  // changing this value, and the closed one has to stay out of view.
  TweenAnchoredY(Tweens(), *levelArea, -150.0f, 0.5f).SetEase(defaultEase);
}

void GamePlayCanvasManager::CloseUI() {
  CanvasGroupHelper::SetInactive(*canvasGroup);
  TweenAnchoredY(Tweens(), *levelArea, 150.0f, 0.5f).OnComplete([this] { OnCloseDone(); });
}

// ---- level complete ----

void LevelCompleteCanvasManager::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  CanvasManager::ValidateFields(issues);
  Utilities::RequireSet(nextButton, "nextButton", issues);
  Utilities::RequireSet(levelCompleteText, "levelCompleteText", issues);
  Utilities::RequireSet(background, "background", issues);
}

void LevelCompleteCanvasManager::OnCreate() {
  nextButton->OnClick().Subscribe(engine::Delegate<void()>::Bind<&LevelCompleteCanvasManager::OnNext>(this));
}

void LevelCompleteCanvasManager::OnNext() { Managers::GameManager::Instance()->LoadNextLevel(); }

void LevelCompleteCanvasManager::OnStart() {
  // Tweens of zero length put the parts in their closed pose, the same scales and alpha that
  // CloseUI ends on, so the first opening grows from nothing.
  Tweens().Scale(levelCompleteText->transform(), 0.0f, 0.0f);
  Tweens().Scale(nextButton->transform(), 0.0f, 0.0f);
  TweenImageAlpha(Tweens(), *background, 0.0f, 0.0f);
}

void LevelCompleteCanvasManager::OpenUI() {
  // The end of this screen's close comes from a timer, not a tween, so killing the tweens is not
  // enough. A timer left running would call OnCloseDone up to 0.5 s later, on the reopened screen.
  if (_closeTimer) _closeTimer->Stop();
  _closeTimer.reset();
  Tweens().KillAll(&background->entity());
  Tweens().KillAll(nextButton->transform());
  Tweens().KillAll(levelCompleteText->transform());
  CanvasManager::OpenUI();
  TweenImageAlpha(Tweens(), *background, 0.25f, 0.3f).SetEase(defaultEase);
  Tweens().Scale(nextButton->transform(), 1.0f, 0.7f).SetEase(defaultEase);
  Tweens().Scale(levelCompleteText->transform(), 1.0f, 0.7f).SetEase(defaultEase);
}

void LevelCompleteCanvasManager::CloseUI() {
  CanvasGroupHelper::SetInactive(*canvasGroup);
  TweenImageAlpha(Tweens(), *background, 0.0f, 0.4f);
  Tweens().Scale(nextButton->transform(), 0.0f, 0.4f);
  Tweens().Scale(levelCompleteText->transform(), 0.0f, 0.4f);
  // Usually closed by the next level's MENU, right after a scene load: the timer must survive it.
  if (_closeTimer) _closeTimer->Stop();
  // 0.5 s outlasts the 0.4 s tweens above, so the parts have left before OnCloseDone runs. Keep it
  // the longer of the two when changing either.
  _closeTimer = Utilities::SimpleTimer::Run(0.5f, [this] { OnCloseDone(); });
  if (_closeTimer) _closeTimer->SetConstantOnScenes(true);
}

// ---- game over ----

void GameOverCanvasManager::ValidateFields(std::vector<engine::FieldIssue>& issues) const {
  CanvasManager::ValidateFields(issues);
  Utilities::RequireSet(tryAgainButton, "tryAgainButton", issues);
}

void GameOverCanvasManager::OnCreate() {
  tryAgainButton->OnClick().Subscribe(engine::Delegate<void()>::Bind<&GameOverCanvasManager::OnTryAgain>(this));
}

void GameOverCanvasManager::OnTryAgain() { Managers::GameManager::Instance()->LoadNextLevel(); }

}  // namespace UI::CanvasManagers
