#pragma once
// The input state of one frame: pointers (mouse and touches), keys and a gamepad's left stick.
// The window (or, headless, a scripted pointer) feeds it between frames; the UI's pointer
// routing and game code read it during the frame. Positions are screen pixels, origin at the
// top-left corner, y down.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "core/enum_names.h"

namespace engine {

// Back is a phone's back button.
enum class Key : uint8_t {
  Unknown, W, A, S, D, Up, Down, Left, Right, Space, Enter, Escape, Back, Tab, F1, F2, F3, F11, Count
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::Key> {
  static constexpr std::pair<engine::Key, const char*> values[] = {
      {Key::W, "W"},         {Key::A, "A"},           {Key::S, "S"},         {Key::D, "D"},
      {Key::Up, "Up"},       {Key::Down, "Down"},     {Key::Left, "Left"},   {Key::Right, "Right"},
      {Key::Space, "Space"}, {Key::Enter, "Enter"},   {Key::Escape, "Escape"}, {Key::Back, "Back"},
      {Key::Tab, "Tab"},     {Key::F1, "F1"},         {Key::F2, "F2"},       {Key::F3, "F3"},
      {Key::F11, "F11"}};
};

namespace engine {

struct Pointer {
  int id = 0;                 // 0 for the mouse, touch finger ids otherwise
  glm::vec2 position{0.0f};
  glm::vec2 pressPosition{0.0f};
  bool down = false;
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
};

class Input {
 public:
  // Clears the per-frame edges; call once at the start of each frame's input phase, before the
  // new events are fed.
  void BeginFrame();

  // --- feeding ---
  void PointerDown(int id, glm::vec2 position);
  void PointerMove(int id, glm::vec2 position);
  void PointerUp(int id, glm::vec2 position);
  void KeyDown(Key key);
  void KeyUp(Key key);
  // Left stick in -1..1, +y up (the feeder flips the device's y-down axis).
  void SetGamepadStick(glm::vec2 stick) { gamepadStick_ = stick; }
  void SetScreenSize(glm::vec2 size) { screenSize_ = size; }
  // The window lost the keyboard focus, or the app went to the background.
  void FocusLost() { focusLost_ = true; }

  // --- reading ---
  // Pointers that are down or were released this frame, in the order they went down.
  const std::vector<Pointer>& Pointers() const { return pointers_; }
  const Pointer* FindPointer(int id) const;
  bool KeyHeld(Key key) const { return held_[static_cast<int>(key)]; }
  bool KeyPressed(Key key) const { return pressed_[static_cast<int>(key)]; }
  glm::vec2 GamepadStick() const { return gamepadStick_; }
  glm::vec2 ScreenSize() const { return screenSize_; }
  bool FocusLostThisFrame() const { return focusLost_; }

 private:
  std::vector<Pointer> pointers_;
  bool held_[static_cast<int>(Key::Count)] = {};
  bool pressed_[static_cast<int>(Key::Count)] = {};
  glm::vec2 gamepadStick_{0.0f};
  glm::vec2 screenSize_{540.0f, 960.0f};
  bool focusLost_ = false;
};

}  // namespace engine
