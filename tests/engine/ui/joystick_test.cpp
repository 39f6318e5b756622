/*
 * Drives a joystick with scripted pointers, keys and a gamepad stick, and checks the axes it
 * reports. Input is queued on a pointer or set on the input object, frames are run to process it,
 * and then the joystick and its ring and handle are read. Screen y points down while the vertical
 * axis points up, so the expected signs flip. Within a test the pointer stays held between steps
 * until Release.
 */
#include <cmath>

#include "ui/joystick.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

class JoystickTest : public UiFixture {
 protected:
  // The thumb may land anywhere on the bottom half; the ring is 300 units wide (radius 150).
  void SetUp() override {
    Entity* canvas = MakeCanvas("Canvas");
    // Anchors from (0, 0) to (1, 0.5) cover the bottom half, which is y from 960 to 1920 on the
    // reference screen.
    area = MakeElement(canvas, "Area", {0, 0}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {1, 0.5f});
    background = MakeElement(&area->entity(), "Background", {0.5f, 0.5f}, {0, 0}, {300, 300});
    background->entity().AddComponent<Image>();
    handle = MakeElement(&background->entity(), "Handle", {0.5f, 0.5f}, {0, 0}, {100, 100});
    handle->entity().AddComponent<Image>();
    joystick = area->entity().AddComponent<Joystick>();
    joystick->background = background;
    joystick->handle = handle;
    // Lets the joystick run once with its references set, so the ring is already hidden when a
    // test begins.
    Frames();
  }
  RectTransform* area = nullptr;
  RectTransform* background = nullptr;
  RectTransform* handle = nullptr;
  Joystick* joystick = nullptr;
};

TEST_F(JoystickTest, AppearsUnderTheThumbAndClampsTheHandleToItsRadius) {
  EXPECT_FALSE(background->entity().ActiveSelf()) << "hidden until touched";
  const glm::vec2 thumb(300, 1500);
  pointer.Press(thumb);
  Frames(2);
  EXPECT_TRUE(background->entity().ActiveSelf());
  EXPECT_NEAR(background->ScreenCenter().x, thumb.x, 1e-3);
  EXPECT_NEAR(background->ScreenCenter().y, thumb.y, 1e-3);
  EXPECT_TRUE(joystick->IsHeld());

  struct Case {
    glm::vec2 drag;  // screen pixels from the thumb's landing point, y down
    glm::vec2 axes;  // right and up positive
  };
  // The axes are the drag divided by the radius of 150, so 75 gives 0.5. A longer drag is
  // shortened along its own direction: (300, 300) becomes a unit vector with parts of about 0.707,
  // not (1, 1).
  const Case cases[] = {
      {{75, 0}, {0.5f, 0}},
      {{0, -75}, {0, 0.5f}},
      {{30, 40}, {0.2f, -40.0f / 150}},
      {{-600, 0}, {-1, 0}},
      {{300, 300}, {std::sqrt(0.5f), -std::sqrt(0.5f)}},
  };
  for (const Case& c : cases) {
    // Drags are measured from the landing point, so the cases do not add up.
    pointer.MoveTo(thumb + c.drag);
    Frames(2);
    EXPECT_NEAR(joystick->Horizontal(), c.axes.x, 1e-4) << c.drag.x << "," << c.drag.y;
    EXPECT_NEAR(joystick->Vertical(), c.axes.y, 1e-4) << c.drag.x << "," << c.drag.y;
    const glm::vec2 handleOffset = handle->ScreenCenter() - thumb;
    EXPECT_LE(glm::length(handleOffset), 150 + 1e-3);
    // The canvas scale is 1 here, so axis times 150 is also the handle's offset in pixels.
    EXPECT_NEAR(handleOffset.x, c.axes.x * 150, 1e-2);
  }

  pointer.Release();
  Frames(2);
  EXPECT_EQ(joystick->Direction(), glm::vec2(0.0f));
  EXPECT_FALSE(background->entity().ActiveSelf());
  EXPECT_FALSE(joystick->IsHeld());
}

TEST_F(JoystickTest, TheRadiusIsInCanvasUnits) {
  input.SetScreenSize({540, 960});  // half the reference: a radius of 75 pixels
  Frames();
  pointer.Drag({270, 700}, {270 + 75, 700}, 3);
  RunScript();
  EXPECT_NEAR(joystick->Horizontal(), 1.0f, 1e-4);
  joystick->deadZone = 0.5f;
  // 30 of 75 pixels is 0.4, which is below the dead zone of 0.5.
  pointer.MoveTo({270 + 30, 700});
  RunScript();
  EXPECT_EQ(joystick->Horizontal(), 0.0f) << "inside the dead zone";
}

TEST_F(JoystickTest, OnlyTheFirstThumbOnTheAreaSteers) {
  pointer.Press({200, 1400});  // above the area's top edge (960) it would be ignored
  ScriptedPointer other(4);
  ui.Attach(other);
  other.Press({800, 1400});
  Frames(2);
  // A 200 pixel move would give full deflection if this pointer steered; the first thumb has not
  // moved, so the direction stays zero.
  other.MoveTo({800, 1200});
  Frames(2);
  EXPECT_EQ(joystick->Direction(), glm::vec2(0.0f));
  other.Release();
  Frames(2);
  EXPECT_TRUE(joystick->IsHeld());
  pointer.Release();
  Frames(2);
  // The second pointer is local to this test and the ui outlives it, so it is detached before it
  // goes out of scope.
  ui.Detach(other);

  pointer.Drag({540, 500}, {700, 500}, 2);  // top half: outside the area
  RunScript();
  EXPECT_FALSE(joystick->IsHeld());
  EXPECT_EQ(joystick->Direction(), glm::vec2(0.0f));
  pointer.Release();
  RunScript();
}

TEST_F(JoystickTest, KeysAndTheGamepadStickFeedTheSameAxes) {
  struct Case {
    std::vector<Key> keys;
    glm::vec2 stick;
    glm::vec2 axes;
  };
  const float d = std::sqrt(0.5f);
  // Opposite keys cancel, and a diagonal is scaled back to length 1, so two keys give about 0.707
  // per axis. The stick passes through unchanged inside the unit circle, and NaN reads as no
  // input.
  const std::vector<Case> cases = {
      {{Key::W}, {0, 0}, {0, 1}},
      {{Key::Left}, {0, 0}, {-1, 0}},
      {{Key::D, Key::S}, {0, 0}, {d, -d}},
      {{Key::Up, Key::Right}, {0, 0}, {d, d}},
      {{Key::A, Key::D}, {0, 0}, {0, 0}},
      {{}, {0.5f, -0.25f}, {0.5f, -0.25f}},
      {{}, {0.1f, 0.0f}, {0, 0}},  // inside the stick's dead zone
      {{}, {1, 1}, {d, d}},
      {{}, {NAN, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    for (Key k : c.keys) input.KeyDown(k);
    input.SetGamepadStick(c.stick);
    Frames();
    EXPECT_NEAR(joystick->Horizontal(), c.axes.x, 1e-4) << &c - cases.data();
    EXPECT_NEAR(joystick->Vertical(), c.axes.y, 1e-4) << &c - cases.data();
    // Released after the checks, so the keys do not carry over into the next case.
    for (Key k : c.keys) input.KeyUp(k);
  }
  input.SetGamepadStick({0, 0});

  // A thumb on the joystick wins over the keys.
  input.KeyDown(Key::W);
  pointer.Drag({540, 1500}, {540 + 150, 1500}, 1);
  RunScript();
  EXPECT_EQ(joystick->Direction(), glm::vec2(1, 0));
  pointer.Release();
  RunScript();
  // W is still down, so the keys take over again once the thumb lifts.
  EXPECT_EQ(joystick->Direction(), glm::vec2(0, 1));

  // Hidden (outside play), it reads nothing at all.
  area->entity().SetActive(false);
  Frames();
  // W is still held here too, so a zero direction shows that the hidden joystick ignores it.
  EXPECT_EQ(joystick->Direction(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace uitest
