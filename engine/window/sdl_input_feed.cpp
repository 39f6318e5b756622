/*
 * Translates SDL events into calls on Input, one event per Handle call, with two lookups behind
 * it: scancode to Key, and SDL finger id to a small pointer number. The finger table is filled on
 * finger down and emptied on finger up, the controller list on device added and removed, so both
 * rely on Handle seeing those events. UpdateGamepad stands apart: it polls the current axis values
 * of a controller that Handle opened.
 */
#include "window/sdl_input_feed.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Closes what is still open; a controller removed earlier was closed and dropped from the list in
// Handle, so none is closed twice.
SdlInputFeed::~SdlInputFeed() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

Key SdlInputFeed::KeyFromScancode(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_F1: return Key::F1;
    case SDL_SCANCODE_F2: return Key::F2;
    case SDL_SCANCODE_F3: return Key::F3;
    case SDL_SCANCODE_F11: return Key::F11;
    default: return Key::Unknown;
  }
}

glm::vec2 SdlInputFeed::StickFromAxes(int16_t x, int16_t y) {
  constexpr float kDeadZone = 0.2f;  // worn sticks rest well off centre
  // -32768 / 32767 falls just below -1, hence the clamp on the negative side. Negating y
  // afterwards makes up positive.
  glm::vec2 v(std::max(-1.0f, x / 32767.0f), -std::max(-1.0f, y / 32767.0f));
  const float length = glm::length(v);
  // This also keeps a stick at exact rest from dividing by a zero length below.
  if (length <= kDeadZone) return glm::vec2(0.0f);
  // Rescale so the live range starts at 0 just outside the dead zone.
  const float scaled = std::min(1.0f, (length - kDeadZone) / (1.0f - kDeadZone));
  // Direction is kept and only the length changes: x = 16384, y = 0 has length 0.5 and comes out
  // as about (0.375, 0). A full diagonal, about 1.41 long, is capped to length 1.
  return v / length * scaled;
}

// Finds the pointer number of a finger, or -1 when it is unknown and `create` is false. A second
// down for a finger already held gets its existing number, not another entry.
int SdlInputFeed::FingerPointer(SDL_FingerID finger, bool create) {
  for (const Finger& f : fingers_) {
    if (f.finger == finger) return f.pointer;
  }
  if (!create) return -1;
  int id = 1;  // the smallest id no finger holds; 0 is the mouse
  // With 1 and 3 held, the next finger gets 2.
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.pointer == id; }))
    ++id;
  fingers_.push_back({finger, id});
  return id;
}

void SdlInputFeed::ReleaseFinger(SDL_FingerID finger) {
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                [finger](const Finger& f) { return f.finger == finger; }),
                 fingers_.end());
}

void SdlInputFeed::Handle(const SDL_Event& event, Input& input, glm::vec2 windowSize, glm::vec2 gameOrigin) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report a touch as a mouse event marked SDL_TOUCH_MOUSEID. Without this test
      // one touch would act both as pointer 0 and as its own pointer.
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
        input.PointerDown(0, glm::vec2(event.button.x, event.button.y) - gameOrigin);
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
        input.PointerUp(0, glm::vec2(event.button.x, event.button.y) - gameOrigin);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID)
        input.PointerMove(0, glm::vec2(event.motion.x, event.motion.y) - gameOrigin);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // In a window 800 wide with the game starting at x = 100, a touch at 0.5 lands at 300.
      const glm::vec2 p = glm::vec2(event.tfinger.x, event.tfinger.y) * windowSize - gameOrigin;
      const int id = FingerPointer(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
      // A motion or lift whose down was not seen has no pointer to act on.
      if (id < 0) break;
      if (event.type == SDL_FINGERDOWN) {
        input.PointerDown(id, p);
      } else if (event.type == SDL_FINGERMOTION) {
        input.PointerMove(id, p);
      } else {
        input.PointerUp(id, p);
        // Comes after PointerUp, as it frees the number for the next finger.
        ReleaseFinger(event.tfinger.fingerId);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const Key key = KeyFromScancode(event.key.keysym.scancode);
      if (key == Key::Unknown) break;
      if (event.type == SDL_KEYDOWN) input.KeyDown(key);
      else input.KeyUp(key);
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index, as opening needs; in the removed event it is an instance
      // id, so that case compares ids.
      if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) controllers_.push_back(c);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        SDL_Joystick* j = SDL_GameControllerGetJoystick(*it);
        if (j && SDL_JoystickInstanceID(j) == event.cdevice.which) {
          SDL_GameControllerClose(*it);
          controllers_.erase(it);
          // Erasing invalidates the iterator, so the loop must end here.
          break;
        }
      }
      break;
    default:
      break;
  }
}

void SdlInputFeed::UpdateGamepad(Input& input) const {
  if (controllers_.empty()) {
    // Without this, the last tilt of an unplugged controller would stay in effect.
    input.SetGamepadStick(glm::vec2(0.0f));
    return;
  }
  SDL_GameController* c = controllers_.front();
  input.SetGamepadStick(StickFromAxes(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
                                      SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY)));
}

}  // namespace engine
