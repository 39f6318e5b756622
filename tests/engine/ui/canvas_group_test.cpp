/*
 * Puts a button under two nested canvas groups and checks how the groups' alpha, interactable and
 * raycast flags reach it. The tests change fields on the groups, the image or the button, run
 * BuildDrawList or Layout, and then read the draw list, the button's state or a hit test. The
 * alpha test keeps changing the same groups, so its later expectations depend on values set
 * earlier in it.
 */
#include "ui_fixture.h"

namespace uitest {
namespace {

class CanvasGroups : public UiFixture {
 protected:
  // Canvas / Outer (group) / Inner (group) / Button (image), all full screen.
  void SetUp() override {
    Entity* canvas = MakeCanvas("Canvas");
    outerRt = MakeElement(canvas, "Outer", {0, 0}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {1, 1});
    outer = outerRt->entity().AddComponent<CanvasGroup>();
    RectTransform* innerRt = MakeElement(&outerRt->entity(), "Inner", {0, 0}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {1, 1});
    inner = innerRt->entity().AddComponent<CanvasGroup>();
    button = MakeButton(&innerRt->entity(), "Button", {0, 0}, {300, 100}, &clicks);
    image = button->entity().FindComponent<Image>();
  }
  // Rebuilds the draw list first, so a field changed just before the call is included. An empty
  // list also gives 0, which is why the invisible case inspects the list itself.
  float DrawnAlpha() {
    ui.BuildDrawList();
    for (const CanvasQuad& q : ui.DrawList().Quads()) return q.color.a;
    return 0.0f;  // nothing drawn
  }
  RectTransform* outerRt = nullptr;
  CanvasGroup* outer = nullptr;
  CanvasGroup* inner = nullptr;
  Button* button = nullptr;
  Image* image = nullptr;
  int clicks = 0;
};

TEST_F(CanvasGroups, NestedAlphasMultiplyIntoTheDrawnColour) {
  image->color = Color{1, 1, 1, 0.8f};
  outer->alpha = 0.5f;
  inner->alpha = 0.4f;
  EXPECT_NEAR(DrawnAlpha(), 0.8f * 0.5f * 0.4f, 1e-6);
  outer->alpha = 3.0f;  // out of range: clamped
  EXPECT_NEAR(DrawnAlpha(), 0.8f * 0.4f, 1e-6);
  // outer still holds 3.0 and counts as 1, so without inner's 0.4 the result is 0.8 * 1 = 0.8.
  inner->SetEnabled(false);  // a disabled group has no say
  EXPECT_NEAR(DrawnAlpha(), 0.8f, 1e-6);
  outer->alpha = 0.0f;  // invisible: nothing is sent to the renderer
  ui.BuildDrawList();
  EXPECT_TRUE(ui.DrawList().Quads().empty());
}

TEST_F(CanvasGroups, FlagsCombineDownTheHierarchy) {
  struct Case {
    bool outerInteractable, innerInteractable, outerBlocks, innerBlocks;
    bool interactable, blocks;
  };
  // A flag holds only if both groups allow it, and the two flags are independent: in the second
  // row outer's false interactable leaves blocks true.
  const Case cases[] = {
      {true, true, true, true, true, true},
      {false, true, true, true, false, true},
      {true, false, true, true, false, true},
      {true, true, false, true, true, false},
      {true, true, true, false, true, false},
      {false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    outer->interactable = c.outerInteractable;
    inner->interactable = c.innerInteractable;
    outer->blocksRaycasts = c.outerBlocks;
    inner->blocksRaycasts = c.innerBlocks;
    ui.Layout();
    const RectTransform* rt = button->rectTransform();
    EXPECT_EQ(button->IsInteractable(), c.interactable);
    EXPECT_EQ(rt->GroupBlocksRaycasts(), c.blocks);
    // A blocking element is what a pointer at its centre hits; a non-blocking one is not.
    EXPECT_EQ(ui.HitTest({540, 960}) == rt, c.blocks);
  }
}

TEST_F(CanvasGroups, ControlsUnderANonInteractableGroupShowTheDisabledTint) {
  button->disabledColor = Color{0.5f, 0.5f, 0.5f, 0.5f};
  outer->interactable = false;
  ui.BuildDrawList();
  ASSERT_FALSE(ui.DrawList().Quads().empty());
  EXPECT_EQ(ui.DrawList().Quads()[0].color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

}  // namespace
}  // namespace uitest
