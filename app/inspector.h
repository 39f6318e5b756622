#pragma once
// The developers' inspector: F1 in the window shows or hides a panel drawn over the whole
// window, after the game's frame, with
//   - the entity tree of every loaded scene (names, active flags), one entity selected;
//   - the selected entity's transform and each of its components with their designer fields,
//     edited live through the fields' declarations (field_editor.h), so that the loader's
//     rules refuse what they refuse, with its message;
//   - the game state, the pools and the timers (game_status.h);
//   - the CPU time of the last few seconds' frames (frame_times.h).
// While the panel has the mouse or the keyboard (a pointer over it, a value being typed), the
// game does not get those events.
//
// It is built with Dear ImGui on desktop builds (CMake option SCRAPRUSH_INSPECTOR); without it,
// and headless (no window to draw in), Open returns null and F1 does nothing. Nothing of the
// game depends on it.
#include <memory>
#include <string>

#include "core/world.h"
#include "input/input.h"
#include "window/display.h"

namespace app {

class Inspector {
 public:
  static constexpr engine::Key kKey = engine::Key::F1;

  // Whether this build has the inspector.
  static bool Available();
  // Attaches an inspector to a window display, hidden. Null when the build has none or the
  // display has no window; null with `error` set when the window cannot take one.
  static std::unique_ptr<Inspector> Open(engine::World& world, engine::Display& display, std::string& error);

  virtual ~Inspector() = default;
  virtual bool Shown() const = 0;
  virtual void SetShown(bool shown) = 0;
};

}  // namespace app
