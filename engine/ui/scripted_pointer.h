#pragma once
// A pointer driven by a script instead of a hand: tests and the autoplay bot press buttons
// and drag the joystick through the same routing a person's touches take. Queued steps run
// one frame each (a move over n frames takes n), fed into the input by the UI system just
// before it routes pointers (UiSystem::Attach).
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Input;
}

namespace engine::ui {

class RectTransform;

class ScriptedPointer {
 public:
  // Id 0 is the mouse; other ids act as touches, so two scripted pointers make multi-touch.
  explicit ScriptedPointer(int pointerId = 0) : id_(pointerId) {}

  void Press(glm::vec2 screen);
  // A straight move from wherever the pointer is then, over `frames` frames (at least 1).
  void MoveTo(glm::vec2 screen, int frames = 1);
  void Release();
  void Wait(int frames);
  // Press this frame, release the next: a click on whatever is there.
  void Tap(glm::vec2 screen) {
    Press(screen);
    Release();
  }
  // Press at `from`, move to `to` over `frames` frames and keep holding.
  void Drag(glm::vec2 from, glm::vec2 to, int frames) {
    Press(from);
    MoveTo(to, frames);
  }
  void Clear() {
    steps_.clear();
    next_ = 0;
  }

  bool Idle() const { return next_ == steps_.size(); }
  bool IsDown() const { return down_; }
  glm::vec2 Position() const { return position_; }
  int PointerId() const { return id_; }

  // Runs the next step.
  void Feed(Input& input);

  // The screen centre of an element as last laid out; false when it is not laid out or off
  // screen.
  static bool CenterOf(const RectTransform& element, glm::vec2& screen);

 private:
  struct Step {
    enum Kind { Press, Move, Release, Wait } kind = Wait;
    glm::vec2 to{0.0f};
    int frames = 1;
    int done = 0;
    glm::vec2 from{0.0f};
  };
  // Steps still to run from next_ on; emptied (keeping its storage) once all have run, so a
  // pointer steered every frame allocates nothing.
  std::vector<Step> steps_;
  size_t next_ = 0;
  int id_;
  bool down_ = false;
  glm::vec2 position_{0.0f};
};

}  // namespace engine::ui
