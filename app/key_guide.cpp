/*
 * Builds the list of keys with their help texts. Apart from the steering line, each entry takes
 * its key from the constant that declares the binding and turns it into text through Name, so a
 * rebinding reaches the list by itself.
 */
#include "key_guide.h"

#include "debug_view.h"
#include "inspector.h"
#include "window/display.h"

namespace app {
namespace {

std::string Name(engine::Key key) {
  switch (key) {
    case engine::Key::F1: return "F1";
    case engine::Key::F2: return "F2";
    case engine::Key::F3: return "F3";
    case engine::Key::F11: return "F11";
    case engine::Key::Escape: return "Esc";
    case engine::Key::Tab: return "Tab";
    case engine::Key::Enter: return "Enter";
    case engine::Key::Space: return "Space";
    // A constant rebound to a key that has no case above is listed as "?", so such a change needs
    // a new case here.
    default: return "?";
  }
}

}  // namespace

std::vector<KeyHelp> KeyGuide() {
  return {
      // The on-screen joystick reads the keys and a gamepad's left stick while no finger holds it.
      {"arrows, WASD, drag", "steer: the keys, a drag on the screen, or a gamepad's left stick"},
      {Name(Inspector::kKey), Inspector::Available()
                                  ? "show or hide the inspector: entities, live fields, game state, frame times"
                                  : "the inspector (not in this build)"},
      {Name(DebugView::kNavigationKey), "show or hide the navigation mesh and the rivals' paths"},
      {Name(engine::kFullscreenKey), "fullscreen on and off (the game stays 9:16, with bars beside it)"},
  };
}

}  // namespace app
