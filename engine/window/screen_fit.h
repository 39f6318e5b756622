#pragma once
// How a portrait game sits on a screen of any shape.
//
// The window first opens at the game's own size scaled down, aspect kept, to fit a share of the
// screen's usable area (the screen less panels and docks), centred in it, so that on a laptop
// the whole window, title bar included, is on screen. Once open, the window may take any shape
// (resized, maximised, fullscreen): the game draws into its viewport, the whole window while
// the window is at most as wide as the game's aspect (phones, tall windows: the UI's canvas
// scaler adapts), otherwise a column of the game's aspect, full height and centred, with bars
// at the sides, so a landscape screen never stretches the portrait layout.
#include <glm/glm.hpp>

namespace engine {

// A rectangle of pixels, origin at the top-left corner, y down.
struct PixelRect {
  glm::ivec2 origin{0};
  glm::ivec2 size{0};
  bool operator==(const PixelRect&) const = default;
};

// The share of the usable screen a window opens at, at most.
constexpr float kWindowScreenShare = 0.85f;

// The window's first place and size: `wanted` when it fits within `share` of `usable` in both
// directions, else scaled down to fit (aspect kept, never below 1 x 1); centred in `usable`.
// An empty `usable` (the screen could not be asked) leaves `wanted` at the usable origin.
PixelRect FitWindow(glm::ivec2 wanted, const PixelRect& usable, float share = kWindowScreenShare);

// Where the game draws in a window of `window` pixels, for a game `aspect` (width / height)
// wide at most: the whole window, or the centred column of that aspect.
PixelRect GameViewport(glm::ivec2 window, float aspect);

}  // namespace engine
