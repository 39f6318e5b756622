#pragma once
// Where a person would tap a state screen's button, once the tap can land: the screen is open
// and interactable, the button has grown in, and nothing in front (the loading screen) takes
// the touch.
#include <glm/glm.hpp>

namespace engine::ui {
class Button;
class UiSystem;
}  // namespace engine::ui
namespace UI::CanvasManagers {
class CanvasManager;
}

namespace app {

bool PressableAt(engine::ui::UiSystem& ui, const UI::CanvasManagers::CanvasManager& screen,
                 const engine::ui::Button* button, glm::vec2& at);

}  // namespace app
