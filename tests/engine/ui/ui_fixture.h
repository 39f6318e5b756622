#pragma once
// A headless UI world for the tests: a 1080 x 1920 screen (canvas scale 1 unless a test
// changes it), the UI system's hooks, and a stand-in for the window that starts each input
// frame before the UI reads it.
#include <gtest/gtest.h>

#include <string>

#include "core/world.h"
#include "input/input.h"
#include "ui/button.h"
#include "ui/canvas.h"
#include "ui/canvas_group.h"
#include "ui/image.h"
#include "ui/rect_transform.h"
#include "ui/register_ui_components.h"
#include "ui/scripted_pointer.h"
#include "ui/ui_system.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;
using engine::ui::Image;  // the widget; engine::Image is the pixels

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    RegisterUiComponents();
    input.SetScreenSize({1080, 1920});
    world.AddHook(FramePhase::Input, [this] { input.BeginFrame(); });
    ui.InstallHooks();
    ui.Attach(pointer);
  }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
  }
  // Runs frames until the scripted pointer has done everything, then one more.
  void RunScript() {
    for (int i = 0; i < 1000 && !pointer.Idle(); ++i) Frames();
    Frames();
  }

  Entity* MakeCanvas(const std::string& name, int sortOrder = 0) {
    Entity* e = world.CreateEntity(name);
    auto* c = e->AddComponent<Canvas>();
    c->sortOrder = sortOrder;
    return e;
  }

  // An element with the given anchors (min = max unless given), pivot, position and size.
  RectTransform* MakeElement(Entity* parent, const std::string& name, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f),
                             glm::vec2 anchorMax = glm::vec2(-1.0f)) {
    Entity* e = world.CreateEntity(name, parent);
    auto* rt = e->AddComponent<RectTransform>();
    rt->anchorMin = anchor;
    rt->anchorMax = anchorMax.x < 0 ? anchor : anchorMax;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(position);
    return rt;
  }

  // A button with an image, counting its clicks.
  Button* MakeButton(Entity* parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                     int* clicks) {
    RectTransform* rt = MakeElement(parent, name, glm::vec2(0.5f), position, size);
    rt->entity().AddComponent<Image>();
    auto* b = rt->entity().AddComponent<Button>();
    if (clicks) b->OnClick().Subscribe(Delegate<void()>::From([clicks] { ++*clicks; }));
    return b;
  }

  glm::vec2 CenterOf(const Component* c) {
    glm::vec2 p(-1.0f);
    EXPECT_TRUE(ScriptedPointer::CenterOf(*RectTransform::Of(c->entity()), p));
    return p;
  }

  World world;
  Input input;
  UiSystem ui{world, input};
  ScriptedPointer pointer{0};
};

}  // namespace uitest
