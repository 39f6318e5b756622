#pragma once
// Turns SDL events into engine::Input: the left mouse button is pointer 0, each touch finger a
// pointer of its own (ids from 1, reused once the finger lifts), the game keys by scancode
// (layout-independent WASD), and the left stick of the first game controller.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "input/input.h"

namespace engine {

class SdlInputFeed {
 public:
  ~SdlInputFeed();
  // `windowSize` in window pixels, to place touches (SDL reports them normalised). Positions
  // are given relative to `gameOrigin`, the top-left corner of the game's viewport in the
  // window, so they land where the game drew; outside it they run past its edges.
  void Handle(const SDL_Event& event, Input& input, glm::vec2 windowSize, glm::vec2 gameOrigin = glm::vec2(0.0f));
  // Reads the stick of the first open controller (after the events of the frame).
  void UpdateGamepad(Input& input) const;

  static Key KeyFromScancode(SDL_Scancode code);
  // Device stick (-32768..32767, y down) -> -1..1 with y up and a radial dead zone.
  static glm::vec2 StickFromAxes(int16_t x, int16_t y);

 private:
  int FingerPointer(SDL_FingerID finger, bool create);
  void ReleaseFinger(SDL_FingerID finger);

  struct Finger {
    SDL_FingerID finger;
    int pointer;
  };
  std::vector<Finger> fingers_;
  std::vector<SDL_GameController*> controllers_;
};

}  // namespace engine
