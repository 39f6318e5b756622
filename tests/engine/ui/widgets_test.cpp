/*
 * Drives toggles, buttons and sliders and checks the values they hold, the callbacks they send and
 * the elements they move. The widgets hang under a canvas made in SetUp, and a frame runs before
 * the pointer aims at them, because aiming needs laid-out positions. Pointer calls queue actions,
 * which RunScript then plays frame by frame. Listeners append to a vector, so the number and order
 * of calls are checked along with the final state.
 */
#include <cmath>
#include <vector>

#include "ui/slider.h"
#include "ui/toggle.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

class Widgets : public UiFixture {
 protected:
  void SetUp() override { canvas = MakeCanvas("Canvas"); }
  Entity* canvas = nullptr;
};

TEST_F(Widgets, ToggleSetBeforeItsListenersWritesNothingBackAndClicksFlipIt) {
  RectTransform* rt = MakeElement(canvas, "Sound", {0.5f, 0.5f}, {0, 0}, {120, 120});
  rt->entity().AddComponent<Image>();
  // The mark has no Image, so a tap at the shared centre lands on the toggle's own image.
  RectTransform* mark = MakeElement(&rt->entity(), "Check", {0.5f, 0.5f}, {0, 0}, {80, 80});
  auto* toggle = rt->entity().AddComponent<Toggle>();
  toggle->checkmark = &mark->entity();

  // A screen shows a stored setting before it listens: nobody is told.
  toggle->SetIsOn(false);
  EXPECT_FALSE(mark->entity().ActiveSelf());
  std::vector<bool> told;
  toggle->OnValueChanged().Subscribe(Delegate<void(bool)>::From([&](bool on) { told.push_back(on); }));
  toggle->SetIsOn(false);  // no change, no call
  EXPECT_TRUE(told.empty());

  Frames();
  pointer.Tap(CenterOf(toggle));
  RunScript();
  ASSERT_EQ(told, std::vector<bool>{true});
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_TRUE(mark->entity().ActiveSelf());

  // The silent setter still updates the checkmark; told keeps just the entry from the tap.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_EQ(told.size(), 1u);
  EXPECT_FALSE(mark->entity().ActiveSelf());
}

TEST_F(Widgets, ButtonListenersRunInSubscriptionOrder) {
  Button* button = MakeButton(canvas, "Next", {0, 0}, {300, 120}, nullptr);
  std::vector<int> calls;
  // Kept in a variable so that Unsubscribe can be given the same delegate that was subscribed.
  auto first = Delegate<void()>::From([&] { calls.push_back(1); });
  button->OnClick().Subscribe(first);
  button->OnClick().Subscribe(Delegate<void()>::From([&] { calls.push_back(2); }));
  Frames();
  pointer.Tap(CenterOf(button));
  RunScript();
  button->OnClick().Unsubscribe(first);
  pointer.Tap(CenterOf(button));
  RunScript();
  // The first tap adds 1 and 2; with the first listener gone, the second tap adds only 2.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

class SliderWidget : public Widgets {
 protected:
  // A 500 x 40 slider in the middle of the screen; the fill and handle areas cover it.
  void SetUp() override {
    Widgets::SetUp();
    RectTransform* rt = MakeElement(canvas, "Loading", {0.5f, 0.5f}, {0, 0}, {500, 40});
    rt->entity().AddComponent<Image>();  // the track's background catches the pointer
    RectTransform* fillArea = MakeElement(&rt->entity(), "FillArea", {0, 0}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {1, 1});
    // Both x anchors and the size are 0, so the fill has no width until the slider drives it.
    fill = MakeElement(&fillArea->entity(), "Fill", {0, 0}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 1});
    fill->entity().AddComponent<Image>();
    RectTransform* handleArea = MakeElement(&rt->entity(), "HandleArea", {0, 0}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {1, 1});
    handle = MakeElement(&handleArea->entity(), "Handle", {0, 0}, {0, 0}, {40, 0}, {0.5f, 0.5f}, {0, 1});
    handle->entity().AddComponent<Image>();
    slider = rt->entity().AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->OnValueChanged().Subscribe(Delegate<void(float)>::From([this](float v) { told.push_back(v); }));
    Frames();
  }
  // The track runs from x = 290 to 790, so 0.25 lies at 415 and 1.4 at 990, beyond the right end.
  glm::vec2 TrackPoint(float t) { return {540 - 250 + 500 * t, 960}; }
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  Slider* slider = nullptr;
  std::vector<float> told;
};

TEST_F(SliderWidget, ValueStaysInRangeAndDrivesFillAndHandle) {
  struct Case {
    float set, value;
  };
  // The order matters: -2 leaves the value at 0 just before NaN, so five SetValue calls send four
  // callbacks.
  const Case cases[] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-2.0f, 0.0f}, {NAN, 0.0f}, {0.45f, 0.45f}};
  for (const Case& c : cases) {
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->Value(), c.value) << c.set;
  }
  EXPECT_EQ(told, (std::vector<float>{0.5f, 1.0f, 0.0f, 0.45f}));  // NaN -> 0 was no change
  // The values were set after the last frame, so the corners need a new layout pass. At 0.45 the
  // fill is 225 wide and the handle's centre is at x = 515.
  ui.Layout();
  EXPECT_NEAR(fill->ScreenCorners()[1].x - fill->ScreenCorners()[0].x, 500 * 0.45f, 1e-3);
  EXPECT_NEAR(handle->ScreenCenter().x, TrackPoint(0.45f).x, 1e-3);
}

TEST_F(SliderWidget, PressingAndDraggingSetTheValueWhileInteractable) {
  pointer.Press(TrackPoint(0.25f));
  pointer.MoveTo(TrackPoint(0.9f), 2);
  pointer.MoveTo(TrackPoint(1.4f), 1);  // past the end
  pointer.Release();
  RunScript();
  // At least the press, one step of the drag and the clamped end must each have reported a value.
  ASSERT_GE(told.size(), 3u);
  EXPECT_NEAR(told.front(), 0.25f, 1e-4);
  EXPECT_FLOAT_EQ(slider->Value(), 1.0f);

  slider->interactable = false;
  pointer.Tap(TrackPoint(0.1f));
  RunScript();
  EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
}

}  // namespace
}  // namespace uitest
