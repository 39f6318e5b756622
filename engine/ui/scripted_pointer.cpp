/*
 * Queues pointer steps and plays them into Input, one per Feed call. Queuing only appends:
 * position_ and down_ change when Feed reaches a step, so IsDown() stays false after Press until
 * then. A release happens wherever the earlier steps left the pointer.
 */
#include "ui/scripted_pointer.h"

#include <algorithm>

#include "core/entity.h"
#include "input/input.h"
#include "ui/rect_transform.h"

namespace engine::ui {

void ScriptedPointer::Press(glm::vec2 screen) { steps_.push_back({Step::Press, screen, 1}); }
void ScriptedPointer::MoveTo(glm::vec2 screen, int frames) {
  steps_.push_back({Step::Move, screen, std::max(frames, 1)});
}
void ScriptedPointer::Release() { steps_.push_back({Step::Release, {}, 1}); }
void ScriptedPointer::Wait(int frames) { steps_.push_back({Step::Wait, {}, std::max(frames, 1)}); }

void ScriptedPointer::Feed(Input& input) {
  if (Idle()) return;
  Step& s = steps_[next_];
  switch (s.kind) {
    case Step::Press:
      position_ = s.to;
      down_ = true;
      input.PointerDown(id_, position_);
      break;
    case Step::Move: {
      // The start is taken when the move first runs, since steps queued before it may still shift
      // the pointer. From x = 0 to 100 over 4 frames it visits 25, 50, 75 and 100.
      if (s.done == 0) s.from = position_;
      const float t = static_cast<float>(s.done + 1) / static_cast<float>(s.frames);
      position_ = s.from + (s.to - s.from) * t;
      input.PointerMove(id_, position_);
      break;
    }
    case Step::Release:
      down_ = false;
      input.PointerUp(id_, position_);
      break;
    case Step::Wait: break;
  }
  if (++s.done >= s.frames && ++next_ == steps_.size()) Clear();
}

bool ScriptedPointer::CenterOf(const RectTransform& element, glm::vec2& screen) {
  if (!element.IsLaidOut() || !element.OnScreen() || !element.entity().ActiveInHierarchy()) return false;
  screen = element.ScreenCenter();
  return true;
}

}  // namespace engine::ui
