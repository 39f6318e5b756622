#include <functional>

#include "ui_fixture.h"

namespace uitest {
namespace {

class PointerRouting : public UiFixture {
 protected:
  void SetUp() override { canvas = MakeCanvas("Canvas"); }
  Entity* canvas = nullptr;
};

TEST_F(PointerRouting, ClickNeedsPressAndReleaseOverTheSameButton) {
  int clicks = 0;
  Button* button = MakeButton(canvas, "Play", {0, 0}, {300, 120}, &clicks);
  Frames();
  const glm::vec2 on = CenterOf(button);
  const glm::vec2 off = on + glm::vec2(0, 400);

  pointer.Tap(on);
  RunScript();
  EXPECT_EQ(clicks, 1);

  pointer.Press(on);
  pointer.MoveTo(off, 3);
  pointer.Release();
  RunScript();
  EXPECT_EQ(clicks, 1) << "released away from the button";

  pointer.Press(off);
  pointer.MoveTo(on, 3);
  pointer.Release();
  RunScript();
  EXPECT_EQ(clicks, 1) << "pressed away from the button";

  pointer.Press(on);
  Frames();
  EXPECT_TRUE(button->IsPressed());
  pointer.Release();
  RunScript();
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(button->IsPressed());
}

TEST_F(PointerRouting, TheFrontmostElementTakesThePointer) {
  int back = 0, front = 0, overlay = 0;
  MakeButton(canvas, "Back", {0, 0}, {400, 400}, &back);
  MakeButton(canvas, "Front", {100, 0}, {400, 400}, &front);  // later sibling: drawn on top
  Frames();
  pointer.Tap({540 - 150, 960});  // only the back button is here
  pointer.Tap({540 + 50, 960});   // both overlap here
  RunScript();
  EXPECT_EQ(back, 1);
  EXPECT_EQ(front, 1);

  // A canvas with a higher sort order is in front, although it was made later.
  Entity* top = MakeCanvas("Overlay", 10);
  MakeButton(top, "Cover", {0, 0}, {1000, 200}, &overlay);
  Frames();
  pointer.Tap({540 + 50, 960});
  RunScript();
  EXPECT_EQ(front, 1);
  EXPECT_EQ(overlay, 1);
}

TEST_F(PointerRouting, AButtonUnderANonInteractableGroupIsNotClickable) {
  int behind = 0, covered = 0;
  MakeButton(canvas, "Behind", {0, 0}, {500, 500}, &behind);
  RectTransform* screen = MakeElement(canvas, "Screen", {0, 0}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {1, 1});
  auto* group = screen->entity().AddComponent<CanvasGroup>();
  Button* button = MakeButton(&screen->entity(), "Next", {0, 0}, {300, 120}, &covered);
  group->interactable = false;
  Frames();
  pointer.Tap(CenterOf(button));
  RunScript();
  EXPECT_EQ(covered, 0);
  EXPECT_EQ(behind, 0) << "the hit is swallowed, not passed to what lies behind";

  group->blocksRaycasts = false;  // now pointers pass through the screen
  pointer.Tap(CenterOf(button));
  RunScript();
  EXPECT_EQ(covered, 0);
  EXPECT_EQ(behind, 1);

  group->interactable = group->blocksRaycasts = true;
  pointer.Tap(CenterOf(button));
  RunScript();
  EXPECT_EQ(covered, 1);
}

TEST_F(PointerRouting, AButtonMadeInactiveWhilePressedDoesNotClick) {
  // A screen closing under the finger: interactable goes off, the visuals stay.
  int clicks = 0;
  RectTransform* screen = MakeElement(canvas, "Screen", {0, 0}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {1, 1});
  auto* group = screen->entity().AddComponent<CanvasGroup>();
  Button* button = MakeButton(&screen->entity(), "Play", {0, 0}, {300, 120}, &clicks);
  Frames();
  pointer.Press(CenterOf(button));
  Frames();
  group->interactable = false;
  group->blocksRaycasts = false;
  pointer.Release();
  RunScript();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->IsPressed());
}

TEST_F(PointerRouting, ButtonsScaledToNothingOrDisabledAreNotClickable) {
  int clicks = 0;
  Button* button = MakeButton(canvas, "Play", {0, 0}, {300, 120}, &clicks);
  Frames();
  const glm::vec2 at = CenterOf(button);
  button->transform().SetLocalScale(glm::vec3(0.0f));  // shrunk by its exit tween
  pointer.Tap(at);
  RunScript();
  button->transform().SetLocalScale(glm::vec3(1.0f));
  button->interactable = false;
  pointer.Tap(at);
  RunScript();
  button->interactable = true;
  button->entity().SetActive(false);
  pointer.Tap(at);
  RunScript();
  EXPECT_EQ(clicks, 0);
  button->entity().SetActive(true);
  pointer.Tap(at);
  RunScript();
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouting, AnImageOverAButtonPassesItsHitsToTheButton) {
  int clicks = 0;
  Button* button = MakeButton(canvas, "Play", {0, 0}, {300, 120}, &clicks);
  RectTransform* label = MakeElement(&button->entity(), "Label", {0.5f, 0.5f}, {0, 0}, {200, 80});
  label->entity().AddComponent<Image>();
  Frames();
  EXPECT_EQ(ui.HitTest(CenterOf(button)), label);
  pointer.Tap(CenterOf(button));
  RunScript();
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRouting, TwoTouchesPressTwoButtonsAtOnce) {
  int left = 0, right = 0;
  Button* a = MakeButton(canvas, "Left", {-300, 0}, {200, 200}, &left);
  Button* b = MakeButton(canvas, "Right", {300, 0}, {200, 200}, &right);
  ScriptedPointer second(7);
  ui.Attach(second);
  Frames();
  pointer.Press(CenterOf(a));
  second.Press(CenterOf(b));
  Frames();
  EXPECT_TRUE(a->IsPressed());
  EXPECT_TRUE(b->IsPressed());
  second.Release();  // the second finger lifts first
  Frames(2);
  EXPECT_EQ(right, 1);
  EXPECT_EQ(left, 0);
  pointer.Release();
  RunScript();
  EXPECT_EQ(left, 1);
  ui.Detach(second);
}

TEST_F(PointerRouting, ATapWithinOneFrameStillClicks) {
  // A fast touch can go down and up between two frames.
  int clicks = 0;
  Button* button = MakeButton(canvas, "Play", {0, 0}, {300, 120}, &clicks);
  Frames();
  const glm::vec2 at = CenterOf(button);
  input.BeginFrame();
  input.PointerDown(3, at);
  input.PointerUp(3, at);
  ui.Layout();
  ui.RoutePointers();
  EXPECT_EQ(clicks, 1);
}

// The frame's input is routed on the layout of the last frame's drawing when nothing it reads
// has changed since. Each change here is made between two frames (where the hooks that close and
// open a frame run), and a press follows at once: it must meet the UI as changed. The button,
// 300 x 120, sits at the middle of the 1080 x 1920 screen (540, 960) until a change moves it.
TEST_F(PointerRouting, AChangeBetweenFramesReachesTheNextPress) {
  struct Case {
    const char* change;
    std::function<void(Button& button, Button& cover)> apply;
    glm::vec2 press;
    bool buttonPressed, coverPressed;
  };
  const Case cases[] = {
      {"moved up 600", [](Button& b, Button&) { RectTransform::Of(b.entity())->SetAnchoredPosition({0, 600}); },
       {540, 360}, true, false},
      {"moved away from the press",
       [](Button& b, Button&) { RectTransform::Of(b.entity())->SetAnchoredPosition({0, 600}); }, {540, 960}, false,
       false},
      {"its image switched off", [](Button& b, Button&) { b.entity().FindComponent<Image>()->SetEnabled(false); },
       {540, 960}, false, false},
      {"its image no longer a raycast target",
       [](Button& b, Button&) { b.entity().FindComponent<Image>()->raycastTarget = false; }, {540, 960}, false, false},
      {"widened to 900", [](Button& b, Button&) { RectTransform::Of(b.entity())->sizeDelta = {900, 120}; },
       {540 + 300, 960}, true, false},
      {"covered by one shown", [](Button&, Button& cover) { cover.entity().SetActive(true); }, {540, 960}, false,
       true},
      {"the screen doubled", [this](Button&, Button&) { input.SetScreenSize({2160, 3840}); }, {1080, 1920}, true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    input.SetScreenSize({1080, 1920});
    Button* button = MakeButton(canvas, "Button", {0, 0}, {300, 120}, nullptr);
    Button* cover = MakeButton(canvas, "Cover", {0, 0}, {400, 200}, nullptr);  // later: in front
    cover->entity().SetActive(false);
    Frames(2);
    c.apply(*button, *cover);
    pointer.Press(c.press);
    Frames();
    EXPECT_EQ(button->IsPressed(), c.buttonPressed);
    EXPECT_EQ(cover->IsPressed(), c.coverPressed);
    pointer.Release();
    RunScript();
    world.DestroyImmediate(&button->entity());
    world.DestroyImmediate(&cover->entity());
    Frames();
  }
}

}  // namespace
}  // namespace uitest
