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

}  // namespace
}  // namespace uitest
