#pragma once
// How a screen-space canvas fits the screen. Designers lay a canvas out at a reference
// resolution (1080 x 1920, portrait); on a screen of another size every canvas unit becomes
// `scale` pixels. The scale follows the width and the height in the proportion `match`
// (0 = width only, 1 = height only), blended in log space so that a screen twice as wide and
// half as tall keeps scale 1 at match 0.5, as designers expect.
#include <glm/glm.hpp>

namespace engine::ui {

// Pixels per canvas unit. A non-positive screen or reference size yields 1.
float CanvasScaleFactor(glm::vec2 screenSize, glm::vec2 referenceResolution, float match);

}  // namespace engine::ui
