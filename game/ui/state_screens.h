/*
 * Declares the screens as CanvasManager subclasses that share its fields and its OpenUI and
 * CloseUI pair. Each adds references to the parts it animates or listens to, lists them in
 * DeclareFields after the base's own, and requires them in ValidateFields. The animation code then
 * uses those references without null checks, so a new part needs all three steps.
 */
#pragma once
// The four state screens: menu (play button), in-game (level label), level complete (next
// button) and game over (try-again button).
#include "game/core/simple_timer.h"
#include "game/ui/canvas_manager.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/rect_transform.h"
#include "ui/text.h"

namespace UI::CanvasManagers {

// The play button has two jobs here: its click sets the GAME state, and its scale is the animation
// this class adds to opening and closing.
class MenuCanvasManager : public CanvasManager {
 public:
  engine::Ref<engine::ui::Button> playButton;
  static void DeclareFields(engine::FieldList<MenuCanvasManager>& f) {
    CanvasManager::DeclareFields(f);
    f.Add("playButton", &MenuCanvasManager::playButton);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnStart() override;
  void OpenUI() override;
  void CloseUI() override;

 private:
  void OnPlay();
};

// Has no input of its own: it refreshes the level label when it opens and slides levelArea in and
// out.
class GamePlayCanvasManager : public CanvasManager {
 public:
  engine::Ref<engine::ui::RectTransform> levelArea;
  engine::Ref<engine::ui::Text> levelText;
  static void DeclareFields(engine::FieldList<GamePlayCanvasManager>& f) {
    CanvasManager::DeclareFields(f);
    f.Add("levelArea", &GamePlayCanvasManager::levelArea);
    f.Add("levelText", &GamePlayCanvasManager::levelText);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OpenUI() override;
  void CloseUI() override;
};

// Animates three parts at once, so no single tween marks the end of a close; _closeTimer does that
// instead.
class LevelCompleteCanvasManager : public CanvasManager {
 public:
  engine::Ref<engine::ui::Button> nextButton;
  // Held as a RectTransform, not a Text, because the code changes its scale and leaves its wording
  // alone.
  engine::Ref<engine::ui::RectTransform> levelCompleteText;
  // Fades between alpha 0 when closed and 0.25 when open, so the level stays visible behind it.
  engine::Ref<engine::ui::Image> background;
  static void DeclareFields(engine::FieldList<LevelCompleteCanvasManager>& f) {
    CanvasManager::DeclareFields(f);
    f.Add("nextButton", &LevelCompleteCanvasManager::nextButton);
    f.Add("levelCompleteText", &LevelCompleteCanvasManager::levelCompleteText);
    f.Add("background", &LevelCompleteCanvasManager::background);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnCreate() override;
  void OnStart() override;
  void OpenUI() override;
  void CloseUI() override;

 private:
  void OnNext();
  // Holds the pending end of a close. It is null until the first CloseUI and again after each
  // OpenUI, so check it before use.
  std::shared_ptr<Utilities::SimpleTimer> _closeTimer;
};

// Inherits OpenUI and CloseUI unchanged, so it adds no animation and no close timer to the base
// behaviour.
class GameOverCanvasManager : public CanvasManager {
 public:
  engine::Ref<engine::ui::Button> tryAgainButton;
  static void DeclareFields(engine::FieldList<GameOverCanvasManager>& f) {
    CanvasManager::DeclareFields(f);
    f.Add("tryAgainButton", &GameOverCanvasManager::tryAgainButton);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const;

  void OnCreate() override;

 private:
  void OnTryAgain();
};

// Tween helpers the screens share.
engine::Tween TweenAnchoredY(engine::Tweens& tweens, engine::ui::RectTransform& rect, float y, float duration);
// The x counterpart of TweenAnchoredY, with the same rules on target and lifetime.
engine::Tween TweenAnchoredX(engine::Tweens& tweens, engine::ui::RectTransform& rect, float x, float duration);
engine::Tween TweenImageAlpha(engine::Tweens& tweens, engine::ui::Image& image, float alpha, float duration);

}  // namespace UI::CanvasManagers
