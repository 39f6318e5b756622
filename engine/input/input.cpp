/*
 * Keeps lasting pointer and key state alongside one-frame edges. Feeding calls set the edges, and
 * BeginFrame wipes them before the next events, so a released pointer stays listed until then.
 */
#include "input/input.h"

#include <algorithm>

namespace engine {

void Input::BeginFrame() {
  // Testing down, not the release edge, keeps a pointer that was released and pressed again within
  // one frame.
  pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                 [](const Pointer& p) { return !p.down; }),
                  pointers_.end());
  for (Pointer& p : pointers_) p.pressedThisFrame = p.releasedThisFrame = false;
  std::fill(std::begin(pressed_), std::end(pressed_), false);
  focusLost_ = false;
}

// Points into the vector, so a later PointerDown or BeginFrame can invalidate it.
const Pointer* Input::FindPointer(int id) const {
  for (const Pointer& p : pointers_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

void Input::PointerDown(int id, glm::vec2 position) {
  for (Pointer& p : pointers_) {
    if (p.id == id) {
      if (p.down) return;  // a repeated press of a held pointer changes nothing
      p.down = true;
      p.pressedThisFrame = true;
      p.position = p.pressPosition = position;
      return;
    }
  }
  Pointer p;
  p.id = id;
  p.position = p.pressPosition = position;
  p.down = true;
  p.pressedThisFrame = true;
  pointers_.push_back(p);
}

void Input::PointerMove(int id, glm::vec2 position) {
  for (Pointer& p : pointers_) {
    if (p.id == id) p.position = position;
  }
}

void Input::PointerUp(int id, glm::vec2 position) {
  for (Pointer& p : pointers_) {
    if (p.id == id && p.down) {
      p.position = position;
      p.down = false;
      p.releasedThisFrame = true;
    }
  }
}

void Input::KeyDown(Key key) {
  const int k = static_cast<int>(key);
  // Repeats arrive with held_ already true, so they add no press.
  if (!held_[k]) pressed_[k] = true;
  held_[k] = true;
}

void Input::KeyUp(Key key) { held_[static_cast<int>(key)] = false; }

}  // namespace engine
