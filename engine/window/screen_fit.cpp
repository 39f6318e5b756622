/*
 * Works out window and viewport rectangles by arithmetic alone, without asking the window system.
 */
#include "window/screen_fit.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelRect FitWindow(glm::ivec2 wanted, const PixelRect& usable, float share) {
  wanted = glm::max(wanted, glm::ivec2(1));
  if (usable.size.x <= 0 || usable.size.y <= 0) return {usable.origin, wanted};
  const glm::vec2 room = glm::vec2(usable.size) * std::clamp(share, 0.0f, 1.0f);
  // For 540 x 960 on 1366 x 768 at share 0.85, height limits the scale to 0.68, giving 367 x 652.
  const float scale = std::min({1.0f, room.x / float(wanted.x), room.y / float(wanted.y)});
  // Rounded down, so a fitted window never grows past its room by a rounding.
  const glm::ivec2 size = glm::max(glm::ivec2(glm::floor(glm::vec2(wanted) * scale)), glm::ivec2(1));
  return {usable.origin + (usable.size - size) / 2, size};
}

PixelRect GameViewport(glm::ivec2 window, float aspect) {
  window = glm::max(window, glm::ivec2(0));
  // Written as a negation so a NaN aspect also yields the whole window.
  if (!(aspect > 0) || window.y == 0 || float(window.x) <= aspect * float(window.y)) return {{0, 0}, window};
  // At 9:16, 1920 x 1080 gives 607.5, rounded to 608, with the column starting at x = 656.
  const int width = std::max(1, static_cast<int>(std::lround(aspect * float(window.y))));
  return {{(window.x - width) / 2, 0}, {width, window.y}};
}

}  // namespace engine
