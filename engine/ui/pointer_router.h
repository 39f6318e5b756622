#pragma once
// Pointer routing: turns the input's pointers (the mouse, id 0, and every touch) into widget
// events, each pointer on its own so several fingers work at once.
//
// - Press: the frontmost raycast area under the pointer is hit (see UiSystem::HitTest); from
//   there up the UI hierarchy, the first widget taking presses or clicks becomes the press
//   target and the first taking drags the drag target. A target that does not accept
//   pointers (not interactable, or under a non-interactable canvas group) swallows the event.
// - Move while down: the drag target gets begin-drag once, then a drag for every move, even
//   when the pointer has left its rect.
// - Release: end-drag, pointer-up to the press target, and a click if the pointer is released
//   over the same press target and it still accepts pointers.
// - A pointer that vanishes without a release (focus lost) is cancelled: end-drag and
//   pointer-up, no click.
// After a press, release or click is delivered the layout is marked stale and redone before
// the next hit test or drag, so a handler that opens or closes a screen changes what the next
// event hits.
#include <vector>

#include <glm/glm.hpp>

#include "core/object.h"
#include "ui/widget.h"

namespace engine {
class Input;
struct Pointer;
}  // namespace engine

namespace engine::ui {

class RectTransform;

class PointerRouter {
 public:
  class Targets {
   public:
    virtual ~Targets() = default;
    // The frontmost raycast area; lays out first when the layout is stale.
    virtual RectTransform* HitTest(glm::vec2 screen) = 0;
    // Widgets may have changed the UI: lay out again before the next hit test or drag.
    virtual void MarkStale() = 0;
    virtual void RefreshIfStale() = 0;
  };

  void Route(const Input& input, Targets& targets);
  // The first widget from `hit` up the UI hierarchy that handles any of `events`.
  static Widget* FindHandler(RectTransform* hit, uint32_t events);
  size_t TrackedCount() const { return tracked_.size(); }

 private:
  struct Tracked {
    int id = 0;
    Ref<Widget> press;
    Ref<Widget> drag;
    bool dragging = false;
    bool seen = false;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 last{0.0f};
  };
  Tracked& Press(int id, glm::vec2 position, Targets& targets);
  void Move(Tracked& t, glm::vec2 position, Targets& targets);
  void Release(Tracked& t, glm::vec2 position, bool click, Targets& targets);
  Tracked* Find(int id);

  std::vector<Tracked> tracked_;
};

}  // namespace engine::ui
