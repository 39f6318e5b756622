/*
 * Builds SDL events by hand, passes them to an SdlInputFeed and checks what the Input then
 * reports. Handle takes the window size and, when the game fills only part of the window, the
 * offset of its column. The feed remembers which finger holds which pointer id between calls, so
 * the order of events matters, and each test starts with a fresh feed and Input. Key lookup and
 * stick shaping are static functions and are also checked without events.
 */
#include "window/sdl_input_feed.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr glm::vec2 kWindow{540.0f, 960.0f};

// The defaults describe a left click from an ordinary mouse; x and y are window pixels.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Unlike mouse events, x and y are fractions of the window, from 0 to 1.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Only the scancode is filled in; the layout-dependent keysym.sym stays 0, so a lookup by symbol
// would fail these tests.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  return e;
}

TEST(SdlInputFeed, LeftMouseButtonIsPointerZeroAndOtherButtonsAreIgnored) {
  SdlInputFeed feed;
  Input input;
  feed.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, 0, SDL_BUTTON_RIGHT), input, kWindow);
  EXPECT_TRUE(input.Pointers().empty());
  feed.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), input, kWindow);
  ASSERT_EQ(input.Pointers().size(), 1u);
  EXPECT_EQ(input.Pointers()[0].id, 0);
  EXPECT_EQ(input.Pointers()[0].position, glm::vec2(10, 20));
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 30;
  move.motion.y = 40;
  feed.Handle(move, input, kWindow);
  feed.Handle(MouseButton(SDL_MOUSEBUTTONUP, 35, 45), input, kWindow);
  // No new frame has begun, so the released pointer can still be found. Its position follows the
  // release while pressPosition keeps the place of the press.
  const Pointer* p = input.FindPointer(0);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->down);
  EXPECT_TRUE(p->releasedThisFrame);
  EXPECT_EQ(p->position, glm::vec2(35, 45));
  EXPECT_EQ(p->pressPosition, glm::vec2(10, 20));
}

TEST(SdlInputFeed, MouseEventsMadeFromTouchesAreDropped) {
  SdlInputFeed feed;
  Input input;
  // SDL marks mouse events it synthesises from touches with this id. Accepting them would give one
  // finger a second pointer, 0.
  feed.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID), input, kWindow);
  EXPECT_TRUE(input.Pointers().empty());
}

TEST(SdlInputFeed, FingersGetSmallIdsFromOneThatAreReusedAfterLifting) {
  SdlInputFeed feed;
  Input input;
  // The device ids are large and out of order, to show that pointer ids follow arrival: 9001
  // becomes 1 and 42 becomes 2.
  feed.Handle(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f), input, kWindow);
  feed.Handle(Finger(SDL_FINGERDOWN, 42, 0.1f, 0.9f), input, kWindow);
  ASSERT_EQ(input.Pointers().size(), 2u);
  EXPECT_EQ(input.Pointers()[0].id, 1);
  EXPECT_EQ(input.Pointers()[0].position, glm::vec2(270.0f, 240.0f));  // normalised -> window pixels
  EXPECT_EQ(input.Pointers()[1].id, 2);

  feed.Handle(Finger(SDL_FINGERMOTION, 42, 0.2f, 0.5f), input, kWindow);
  EXPECT_EQ(input.FindPointer(2)->position, glm::vec2(108.0f, 480.0f));
  feed.Handle(Finger(SDL_FINGERUP, 9001, 0.5f, 0.3f), input, kWindow);
  EXPECT_FALSE(input.FindPointer(1)->down);

  // The lifted pointer 1 is still listed up to here. Finger 42 stays down across the new frame, so
  // it must keep id 2 while finger 7 gets 1.
  input.BeginFrame();
  feed.Handle(Finger(SDL_FINGERDOWN, 7, 0.0f, 0.0f), input, kWindow);
  ASSERT_NE(input.FindPointer(1), nullptr);  // the freed id comes back
  EXPECT_TRUE(input.FindPointer(1)->down);
  EXPECT_TRUE(input.FindPointer(2)->down);
}

// Letterboxed in a 1366 x 768 fullscreen window, the game's column starts 467 pixels in:
// positions are the game's, and run past its edges over the bars.
TEST(SdlInputFeed, PositionsAreRelativeToTheGamesViewport) {
  constexpr glm::vec2 kFullscreen{1366.0f, 768.0f}, kColumn{467.0f, 0.0f};
  SdlInputFeed feed;
  Input input;
  // The column's offset is subtracted: 683 - 467 = 216.
  feed.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 683, 600), input, kFullscreen, kColumn);
  EXPECT_EQ(input.FindPointer(0)->position, glm::vec2(216.0f, 600.0f));
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 100;
  move.motion.y = 700;
  // 100 - 467 = -367: a position over the bars is not clamped to the column.
  feed.Handle(move, input, kFullscreen, kColumn);
  EXPECT_EQ(input.FindPointer(0)->position, glm::vec2(-367.0f, 700.0f));
  feed.Handle(MouseButton(SDL_MOUSEBUTTONUP, 1300, 10), input, kFullscreen, kColumn);
  EXPECT_EQ(input.FindPointer(0)->position, glm::vec2(833.0f, 10.0f));
  // A finger is scaled by the whole window before the offset comes off: 0.5 * 1366 - 467 = 216.
  feed.Handle(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), input, kFullscreen, kColumn);
  EXPECT_EQ(input.FindPointer(1)->position, glm::vec2(216.0f, 384.0f));
}

TEST(SdlInputFeed, MotionOfAnUnknownFingerIsIgnored) {
  SdlInputFeed feed;
  Input input;
  // Without a finger-down there is no id to look up, and neither motion nor lift may create a
  // pointer.
  feed.Handle(Finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f), input, kWindow);
  feed.Handle(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f), input, kWindow);
  EXPECT_TRUE(input.Pointers().empty());
}

TEST(SdlInputFeed, GameKeysAreReadByPosition) {
  SdlInputFeed feed;
  Input input;
  feed.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W), input, kWindow);
  feed.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT), input, kWindow);
  // Q maps to Key::Unknown, and handling it must not disturb the keys already held.
  feed.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q), input, kWindow);
  EXPECT_TRUE(input.KeyHeld(Key::W));
  EXPECT_TRUE(input.KeyPressed(Key::Left));
  feed.Handle(KeyEvent(SDL_KEYUP, SDL_SCANCODE_W), input, kWindow);
  EXPECT_FALSE(input.KeyHeld(Key::W));
  EXPECT_EQ(SdlInputFeed::KeyFromScancode(SDL_SCANCODE_F11), Key::F11);
  EXPECT_EQ(SdlInputFeed::KeyFromScancode(SDL_SCANCODE_KP_ENTER), Key::Enter);
  EXPECT_EQ(SdlInputFeed::KeyFromScancode(SDL_SCANCODE_Q), Key::Unknown);
}

TEST(SdlInputFeed, StickHasADeadZoneAndPointsUpForPositiveY) {
  struct Case {
    int16_t x, y;
    glm::vec2 expected;
  };
  // The last row fixes the dead zone at 0.2 of full travel: (0.6 - 0.2) / (1 - 0.2) = 0.5.
  const Case cases[] = {
      {0, 0, {0, 0}},
      {4000, -4000, {0, 0}},           // inside the dead zone
      {32767, 0, {1, 0}},
      {-32768, 0, {-1, 0}},            // the device's extra negative step stays in range
      {0, -32768, {0, 1}},             // device y down -> up
      {0, 32767, {0, -1}},
      {0, -19661, {0, 0.5f}},          // 0.6 of the way: half of the live range
  };
  for (const Case& c : cases) {
    const glm::vec2 v = SdlInputFeed::StickFromAxes(c.x, c.y);
    EXPECT_NEAR(v.x, c.expected.x, 1e-3f) << c.x << "," << c.y;
    EXPECT_NEAR(v.y, c.expected.y, 1e-3f) << c.x << "," << c.y;
  }
  // Both axes at full would have length about 1.41, so the result must be limited to the unit
  // circle; the small margin allows for rounding.
  const glm::vec2 diagonal = SdlInputFeed::StickFromAxes(32767, 32767);
  EXPECT_LE(glm::length(diagonal), 1.0f + 1e-5f);
}

}  // namespace
}  // namespace engine
