#pragma once
// The level designers' debug view: F3 shows or hides the navigation mesh (polygon edges, outer
// ones brighter) and every agent's path ahead, drawn over the scene by the renderer's debug
// line pass. Headless nothing draws them; the toggle still works, for tests.
//
// It hooks into the Render phase. Create it before Graphics, so its lines reach the render
// world before Graphics draws (created later they show one frame late). The navigation world
// may come and go with levels: the view looks it up each frame and tells it whether to draw.
#include "core/world.h"
#include "input/input.h"

namespace app {

class DebugView {
 public:
  DebugView(engine::World& world, const engine::Input& input);
  ~DebugView();
  DebugView(const DebugView&) = delete;
  DebugView& operator=(const DebugView&) = delete;

  bool NavigationShown() const { return navigation_; }
  void SetNavigationShown(bool on) { navigation_ = on; }

  static constexpr engine::Key kNavigationKey = engine::Key::F3;

 private:
  void RenderPhase();

  engine::World& world_;
  const engine::Input& input_;
  bool navigation_ = false;
  engine::World::HookId hook_ = 0;
};

}  // namespace app
