/*
 * Shows and hides one screen through two linked objects, a canvas entity and the canvas group that
 * controls its alpha and input. OpenUI and CloseUI are virtual. OnCloseDone is the shared last
 * step of closing, so an override can run its own animation first and call it at the end.
 */
#pragma once
// The common open and close of a state screen: its canvas entity is shown and hidden, its
// canvas group switched. Screens with tweened entrances override OpenUI and CloseUI.
#include "core/component_type.h"
#include "core/entity.h"
#include "core/fields.h"
#include "tween/ease.h"
#include "tween/tweens.h"
#include "ui/canvas.h"
#include "ui/canvas_group.h"
#include "game/ui/canvas_group_helper.h"

namespace UI::CanvasManagers {

class CanvasManager : public engine::Component {
 public:
  engine::EaseType defaultEase = engine::EaseType::OutBack;
  engine::Ref<engine::ui::Canvas> canvas;
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;

  // Templated so that a derived screen can pass its own field list and have these base fields
  // added to it.
  template <class Self>
  static void DeclareFields(engine::FieldList<Self>& f) {
    f.Add("defaultEase", &CanvasManager::defaultEase, engine::EaseType::OutBack);
    f.Add("canvas", &CanvasManager::canvas);
    f.Add("canvasGroup", &CanvasManager::canvasGroup);
  }
  void ValidateFields(std::vector<engine::FieldIssue>& issues) const {
    if (!canvas) issues.push_back({"canvas", "must name the screen's canvas"});
    if (!canvasGroup) issues.push_back({"canvasGroup", "must name the screen's canvas group"});
  }

  virtual void OpenUI() {
    canvas->entity().SetActive(true);
    CanvasGroupHelper::Toggle(*canvasGroup, true);
  }
  virtual void CloseUI() {
    // Input stops before anything disappears, so a screen on its way out takes no more clicks.
    CanvasGroupHelper::SetInactive(*canvasGroup);
    OnCloseDone();
  }
  void OnCloseDone() {
    CanvasGroupHelper::Toggle(*canvasGroup, false);
    canvas->entity().SetActive(false);
  }
  // Goes to OnCloseDone directly, not through the virtual CloseUI, so a derived closing animation
  // is not played.
  void CloseOnCreate() {
    CanvasGroupHelper::SetInactive(*canvasGroup);
    OnCloseDone();
  }

 protected:
  engine::Tweens& Tweens() { return engine::Tweens::Of(world()); }
};

}  // namespace UI::CanvasManagers
