#include "debug_view.h"

#include "nav/navigation_world.h"
#include "render/render_world.h"

namespace app {

DebugView::DebugView(engine::World& world, const engine::Input& input) : world_(world), input_(input) {
  hook_ = world.AddHook(engine::FramePhase::DebugDraw, [this] { RenderPhase(); });
}

DebugView::~DebugView() { world_.RemoveHook(hook_); }

void DebugView::RenderPhase() {
  if (input_.KeyPressed(kNavigationKey)) navigation_ = !navigation_;
  engine::NavigationWorld* nav = engine::NavigationWorld::Find(world_);
  if (!nav) return;
  // Only while shown does the navigation world gather its lines.
  if (nav->DebugDraw() != navigation_) nav->SetDebugDraw(navigation_);
  engine::RenderWorld* render = engine::RenderWorld::Of(world_);
  if (!navigation_ || !render) return;
  engine::DebugLineList& lines = render->DebugLines();
  for (const engine::DebugLine& line : nav->DebugLines()) lines.Add(line.from, line.to, line.color);
}

}  // namespace app
