#include <cmath>

#include "ui/canvas_scaler.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

TEST(CanvasScaler, BlendsWidthAndHeightInLogSpace) {
  struct Case {
    glm::vec2 screen;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{1080, 1920}, 0.5f, 1.0f},
      {{540, 960}, 0.5f, 0.5f},
      {{2160, 960}, 0.5f, 1.0f},             // twice as wide, half as tall: the halves cancel
      {{2160, 960}, 0.0f, 2.0f},             // width only
      {{2160, 960}, 1.0f, 0.5f},             // height only
      {{1080, 960}, 0.5f, std::sqrt(0.5f)},  // geometric mean of 1 and 0.5
      {{1080, 960}, 7.0f, 0.5f},             // match clamped to 1
      {{0, 960}, 0.5f, 1.0f},                // no screen yet
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(CanvasScaleFactor(c.screen, {1080, 1920}, c.match), c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
  EXPECT_EQ(CanvasScaleFactor({540, 960}, {0, 1920}, 0.5f), 1.0f);
}

class Layout : public UiFixture {};

TEST_F(Layout, AnchorsAndPivotPlaceElementsInScreenPixels) {
  Entity* canvas = MakeCanvas("Canvas");
  struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    glm::vec2 topLeft, bottomRight;  // expected, screen pixels
  };
  const Case cases[] = {
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910}, {640, 1010}},
      {"centre moved up", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {200, 100}, {440, 810}, {640, 910}},
      {"top-left", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {20, 30}, {120, 80}},
      {"bottom-right", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100}, {970, 1810}, {1070, 1910}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20}, {1060, 1900}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {0, 0}, {1080, 200}},
  };
  std::vector<RectTransform*> elements;
  for (const Case& c : cases) {
    RectTransform* rt = MakeElement(canvas, c.name, c.anchorMin, c.position, c.size, c.pivot, c.anchorMax);
    elements.push_back(rt);
  }
  ui.Layout();
  for (size_t i = 0; i < elements.size(); ++i) {
    const Case& c = cases[i];
    const RectTransform* rt = elements[i];
    const glm::vec2* corners = rt->ScreenCorners();
    EXPECT_NEAR(corners[0].x, c.topLeft.x, 1e-3) << c.name;
    EXPECT_NEAR(corners[0].y, c.topLeft.y, 1e-3) << c.name;
    EXPECT_NEAR(corners[2].x, c.bottomRight.x, 1e-3) << c.name;
    EXPECT_NEAR(corners[2].y, c.bottomRight.y, 1e-3) << c.name;
    // The world position is the pivot, in the same pixels.
    const glm::vec2 pivotOnScreen = c.topLeft + (c.bottomRight - c.topLeft) * glm::vec2(c.pivot.x, 1 - c.pivot.y);
    const glm::vec3 world = rt->transform().Position();
    EXPECT_NEAR(world.x, pivotOnScreen.x, 1e-3) << c.name;
    EXPECT_NEAR(world.y, pivotOnScreen.y, 1e-3) << c.name;
  }
}

TEST_F(Layout, CanvasUnitsScaleWithTheScreenAndAnchorsFollowItsEdges) {
  Entity* canvas = MakeCanvas("Canvas");
  RectTransform* corner = MakeElement(canvas, "TopRight", {1, 1}, {-30, -20}, {200, 100}, {1, 1});
  input.SetScreenSize({540, 960});  // scale 0.5
  ui.Layout();
  EXPECT_FLOAT_EQ(canvas->FindComponent<Canvas>()->ScaleFactor(), 0.5f);
  EXPECT_NEAR(corner->ScreenCorners()[1].x, 540 - 15, 1e-3);  // top-right corner
  EXPECT_NEAR(corner->ScreenCorners()[1].y, 10, 1e-3);
  EXPECT_NEAR(corner->ScreenCorners()[3].x, 540 - 15 - 100, 1e-3);  // bottom-left
  EXPECT_NEAR(corner->ScreenCorners()[3].y, 10 + 50, 1e-3);

  input.SetScreenSize({1080, 960});  // wider: scale sqrt(0.5), still hugging the right edge
  ui.Layout();
  const float s = std::sqrt(0.5f);
  EXPECT_NEAR(corner->ScreenCorners()[1].x, 1080 - 30 * s, 1e-3);
  EXPECT_NEAR(corner->ScreenCorners()[3].y, (20 + 100) * s, 1e-3);
  EXPECT_EQ(corner->AnchoredPosition(), glm::vec2(-30, -20));
}

TEST_F(Layout, TopAnchoredPanelShowsAtNegativeYAndHidesAtPositiveY) {
  // The in-game level panel slides between anchored Y -150 (shown) and 150 (hidden above).
  Entity* canvas = MakeCanvas("Canvas");
  RectTransform* panel = MakeElement(canvas, "LevelArea", {0.5f, 1}, {0, -150}, {400, 200});
  ui.Layout();
  EXPECT_NEAR(panel->ScreenCorners()[0].y, 50, 1e-3);
  EXPECT_NEAR(panel->ScreenCorners()[2].y, 250, 1e-3);
  panel->SetAnchoredY(150);
  EXPECT_NEAR(panel->transform().Position().y, -150, 1e-3);  // moved at once
  ui.Layout();
  EXPECT_LT(panel->ScreenCorners()[2].y, 0);  // entirely above the screen
}

TEST_F(Layout, MovingTheTransformMovesTheAnchoredPosition) {
  Entity* canvas = MakeCanvas("Canvas");
  RectTransform* icon = MakeElement(canvas, "Icon", {0, 1}, {100, -100}, {50, 50});
  ui.Layout();
  // A tween of the world position works in screen pixels, y down.
  icon->transform().SetPosition({300, 400, 0});
  EXPECT_EQ(icon->AnchoredPosition(), glm::vec2(300, -400));
  ui.Layout();
  EXPECT_NEAR(icon->ScreenCenter().x, 300, 1e-3);
  EXPECT_NEAR(icon->ScreenCenter().y, 400, 1e-3);
  // And the other way round: the anchored position moves the world position at once.
  icon->SetAnchoredX(500);
  EXPECT_NEAR(icon->transform().Position().x, 500, 1e-3);
  EXPECT_NEAR(icon->transform().Position().y, 400, 1e-3);
}

TEST_F(Layout, CloneMovedBeforeItsFirstLayoutStaysWhereItWasPut) {
  // A money icon is cloned under the overlay and placed at a screen point the same frame.
  Entity* canvas = MakeCanvas("Canvas");
  RectTransform* source = MakeElement(canvas, "Money", {0.5f, 0.5f}, {0, 0}, {64, 64});
  ui.Layout();
  Entity* clone = world.Clone(source->entity(), {canvas});
  clone->transform().SetPosition({120, 1700, 0});
  clone->transform().SetLocalScale(glm::vec3(0.0f));
  Frames(2);
  const RectTransform* rt = RectTransform::Of(*clone);
  ASSERT_NE(rt, nullptr);
  EXPECT_NEAR(clone->transform().Position().x, 120, 1e-3);
  EXPECT_NEAR(clone->transform().Position().y, 1700, 1e-3);
  EXPECT_EQ(rt->ScreenCorners()[0], rt->ScreenCorners()[2]);  // scale 0: a point
  EXPECT_NEAR(source->ScreenCenter().x, 540, 1e-3);            // the source did not move
}

TEST_F(Layout, ChildrenLayOutInsideTheirParentsRect) {
  Entity* canvas = MakeCanvas("Canvas");
  RectTransform* panel = MakeElement(canvas, "Panel", {0, 0}, {0, 0}, {400, 300}, {0, 0});
  RectTransform* fill = MakeElement(&panel->entity(), "Fill", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0.25f, 1});
  ui.Layout();
  EXPECT_EQ(fill->Size(), glm::vec2(100, 300));
  EXPECT_NEAR(fill->ScreenCorners()[0].y, 1920 - 300, 1e-3);
  // The parent's scale carries into the child (a button grown by a tween).
  panel->transform().SetLocalScale(glm::vec3(2.0f));
  ui.Layout();
  EXPECT_NEAR(fill->ScreenCorners()[1].x, 200, 1e-3);
  EXPECT_NEAR(fill->ScreenCorners()[0].y, 1920 - 600, 1e-3);
}

}  // namespace
}  // namespace uitest
