/*
 * Keeps one tracked entry per held pointer and walks it through press, moves and release as each
 * frame's input arrives. Route matches pointers to entries by id, and Press, Move and Release call
 * the widgets found then. Handlers may change the UI at any call, so targets are held as Refs,
 * checked for being live before use, and the layout is marked stale after press, release and click
 * handlers.
 */
#include "ui/pointer_router.h"

#include <algorithm>

#include "core/entity.h"
#include "input/input.h"
#include "ui/canvas.h"
#include "ui/rect_transform.h"

namespace engine::ui {
namespace {

bool Live(const Widget* w) { return w && w->IsActiveAndEnabled(); }

PointerEvent EventFor(int id, glm::vec2 position, glm::vec2 pressPosition, glm::vec2 delta) {
  PointerEvent e;
  e.pointerId = id;
  e.position = position;
  e.pressPosition = pressPosition;
  e.delta = delta;
  return e;
}

}  // namespace

Widget* PointerRouter::FindHandler(RectTransform* hit, uint32_t events) {
  for (RectTransform* rt = hit; rt; rt = rt->ParentElement()) {
    for (Widget* w : rt->Widgets()) {
      if ((w->PointerEvents() & events) && Live(w)) return w;
    }
    // The climb ends at the root canvas's own element, after its widgets have had their turn.
    if (rt->RootCanvas() && &rt->RootCanvas()->entity() == &rt->entity()) break;
  }
  return nullptr;
}

PointerRouter::Tracked* PointerRouter::Find(int id) {
  for (Tracked& t : tracked_) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

PointerRouter::Tracked& PointerRouter::Press(int id, glm::vec2 position, Targets& targets) {
  RectTransform* hit = targets.HitTest(position);
  Widget* press = FindHandler(hit, kPointerDown | kPointerClick);
  Widget* drag = FindHandler(hit, kPointerDrag);
  tracked_.push_back({});
  Tracked* t = &tracked_.back();
  t->id = id;
  t->seen = true;
  t->pressPosition = t->last = position;
  // Both targets were looked up before any handler ran, so a press handler that changes the UI
  // cannot alter which widget gets this pointer's drags.
  if (drag && drag->AcceptsPointer()) t->drag.Reset(drag);
  if (press && press->AcceptsPointer()) {
    t->press.Reset(press);
    if (press->PointerEvents() & kPointerDown) {
      press->OnPointerDown(EventFor(id, position, position, glm::vec2(0.0f)));
      targets.MarkStale();
    }
  }
  return *t;
}

void PointerRouter::Move(Tracked& t, glm::vec2 position, Targets& targets) {
  if (position == t.last) return;
  const glm::vec2 delta = position - t.last;
  t.last = position;
  Widget* drag = t.drag.Get();
  if (!Live(drag)) return;
  targets.RefreshIfStale();  // a drag right after its press needs the press's layout
  const PointerEvent e = EventFor(t.id, position, t.pressPosition, delta);
  if (!t.dragging) {
    t.dragging = true;
    drag->OnBeginDrag(e);
  }
  // The begin-drag handler may have disabled the widget.
  if (Live(drag)) drag->OnDrag(e);
}

void PointerRouter::Release(Tracked& t, glm::vec2 position, bool click, Targets& targets) {
  const PointerEvent e = EventFor(t.id, position, t.pressPosition, position - t.last);
  const Ref<Widget> pressRef = t.press;
  if (Widget* drag = t.drag.Get(); t.dragging && Live(drag)) drag->OnEndDrag(e);
  t.dragging = false;
  Widget* press = pressRef.Get();
  if (Live(press)) {
    if (press->PointerEvents() & kPointerUp) {
      press->OnPointerUp(e);
      targets.MarkStale();
    }
    // Looked up again because the pointer-up handler may have removed the widget.
    press = pressRef.Get();
    if (click && Live(press) && (press->PointerEvents() & kPointerClick)) {
      RectTransform* hit = targets.HitTest(position);
      // This hit test sees the layout as pointer-up left it, so a screen opened over the widget by
      // that handler prevents the click.
      if (FindHandler(hit, kPointerDown | kPointerClick) == press && press->AcceptsPointer()) {
        press->OnPointerClick(e);
        targets.MarkStale();
      }
    }
  }
}

void PointerRouter::Route(const Input& input, Targets& targets) {
  for (Tracked& t : tracked_) t.seen = false;
  for (const Pointer& p : input.Pointers()) {
    Tracked* t = Find(p.id);
    if (t) t->seen = true;
    if (p.pressedThisFrame && p.releasedThisFrame && p.down && t) {
      // Released and pressed again within the frame.
      Release(*t, p.position, true, targets);
      tracked_.erase(tracked_.begin() + (t - tracked_.data()));
      t = nullptr;
    }
    if (p.pressedThisFrame) {
      if (t) {
        // A new press with the old one still tracked cancels the old one where it was last seen,
        // without a click.
        Release(*t, t->last, false, targets);
        tracked_.erase(tracked_.begin() + (t - tracked_.data()));
      }
      // Pressing at the press position and then moving to the current one turns travel within the
      // same frame into a drag.
      t = &Press(p.id, p.pressPosition, targets);
    }
    if (!t) continue;
    Move(*t, p.position, targets);
    if (p.releasedThisFrame && !p.down) {
      Release(*t, p.position, true, targets);
      tracked_.erase(tracked_.begin() + (t - tracked_.data()));
    }
  }
  // Pointers gone without a release.
  for (size_t i = 0; i < tracked_.size();) {
    if (tracked_[i].seen) {
      ++i;
      continue;
    }
    // Copied and erased before Release, so the handlers run with the entry already gone; i stays
    // put because the next entry slides into its place.
    Tracked t = tracked_[i];
    tracked_.erase(tracked_.begin() + static_cast<std::ptrdiff_t>(i));
    Release(t, t.last, false, targets);
  }
}

}  // namespace engine::ui
