/*
 * Checks the geometry of partly filled images and the quads drawn for images and text. The fill
 * test calls BuildFill directly and measures the returned quads in a unit square with y up, by
 * area and centroid instead of exact corners. The widget tests go through a canvas and
 * BuildDrawList, and look at corners in screen pixels, texture coordinates and atlas contents.
 */
#include <cmath>
#include <filesystem>

#include "ui/image_fill.h"
#include "ui/text.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

// The z part of the 3D cross product: twice the signed area of the triangle spanned by a and b.
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Area and centroid of what the fill quads cover (each quad is a convex polygon).
struct Coverage {
  float area = 0;
  glm::vec2 centroid{0.0f};
};
// Splits the quads into triangles and sums their areas and area-weighted centres. Overlapping
// quads are counted twice, so an overlap shows up as extra area. With no area the centroid stays
// at zero, which avoids a division by zero.
Coverage Cover(const FillQuad* quads, int n) {
  Coverage c;
  glm::vec2 weighted(0.0f);
  for (int i = 0; i < n; ++i) {
    for (int t = 0; t < 2; ++t) {  // triangles 0-1-2 and 0-2-3
      const glm::vec2 a = quads[i].p[0], b = quads[i].p[1 + t], d = quads[i].p[2 + t];
      // The absolute value makes the result independent of winding, which may differ between
      // clockwise and anticlockwise fills.
      const float area = std::abs(Cross(b - a, d - a)) * 0.5f;
      c.area += area;
      weighted += (a + b + d) / 3.0f * area;
    }
  }
  if (c.area > 0) c.centroid = weighted / c.area;
  return c;
}

TEST(ImageFill, CoversTheFilledShareFromItsOrigin) {
  struct Case {
    FillMethod method;
    FillOrigin origin;
    bool clockwise;
    float amount;
    float area;
    glm::vec2 centroid;
  };
  // A centroid of (0, 0) marks a row where only the area is checked. In the first row a strip 0.25
  // wide and 1 high has area 0.25 and its centre at (0.125, 0.5). The last row asks for 1.5 and
  // must get the full square.
  const Case cases[] = {
      {FillMethod::Horizontal, FillOrigin::Left, true, 0.25f, 0.25f, {0.125f, 0.5f}},
      {FillMethod::Horizontal, FillOrigin::Right, true, 0.25f, 0.25f, {0.875f, 0.5f}},
      {FillMethod::Vertical, FillOrigin::Bottom, true, 0.5f, 0.5f, {0.5f, 0.25f}},
      {FillMethod::Vertical, FillOrigin::Top, true, 0.1f, 0.1f, {0.5f, 0.95f}},
      // Radial from the bottom edge: a quarter clockwise is the bottom-left quadrant.
      {FillMethod::Radial, FillOrigin::Bottom, true, 0.25f, 0.25f, {0.25f, 0.25f}},
      {FillMethod::Radial, FillOrigin::Bottom, false, 0.25f, 0.25f, {0.75f, 0.25f}},
      {FillMethod::Radial, FillOrigin::Top, true, 0.5f, 0.5f, {0.75f, 0.5f}},
      {FillMethod::Radial, FillOrigin::Left, true, 0.125f, 0.125f, {0.0f, 0.0f}},
      {FillMethod::Radial, FillOrigin::Right, true, 0.875f, 0.875f, {0.0f, 0.0f}},
      {FillMethod::Radial, FillOrigin::Bottom, true, 1.5f, 1.0f, {0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    FillQuad quads[kMaxFillQuads];
    // BuildFill writes into the caller's array and returns how many quads it used; the entries
    // after n are not read.
    const int n = BuildFill(c.method, c.origin, c.clockwise, c.amount, quads);
    const Coverage got = Cover(quads, n);
    const std::string name = std::string(EnumToString(c.method)) + " " + std::string(EnumToString(c.origin)) +
                             " " + std::to_string(c.amount);
    EXPECT_NEAR(got.area, c.area, 1e-5) << name;
    if (c.centroid != glm::vec2(0.0f)) {
      EXPECT_NEAR(got.centroid.x, c.centroid.x, 1e-4) << name;
      EXPECT_NEAR(got.centroid.y, c.centroid.y, 1e-4) << name;
    }
    for (int i = 0; i < n; ++i) {
      for (const glm::vec2& p : quads[i].p) {
        EXPECT_TRUE(p.x >= -1e-6f && p.x <= 1 + 1e-6f && p.y >= -1e-6f && p.y <= 1 + 1e-6f) << name;
      }
    }
  }
  FillQuad quads[kMaxFillQuads];
  EXPECT_EQ(BuildFill(FillMethod::Radial, FillOrigin::Bottom, true, 0.0f, quads), 0);
  // NaN fails ordinary range comparisons, so it gets its own check: it must produce no quads.
  EXPECT_EQ(BuildFill(FillMethod::Radial, FillOrigin::Bottom, true, NAN, quads), 0);
}

class ImageWidget : public UiFixture {};

TEST_F(ImageWidget, FillAmountStaysInRangeAndShapesTheDrawnQuads) {
  Entity* canvas = MakeCanvas("Canvas");
  RectTransform* rt = MakeElement(canvas, "Bar", {0, 1}, {0, 0}, {400, 50}, {0, 1});
  auto* image = rt->entity().AddComponent<Image>();
  image->imageType = ImageType::Filled;
  image->color = Color{0, 1, 0, 1};
  // Pairs of input and stored value: 200 / 50 = 4 is cut to 1, and -50 / 200 = -0.25 is raised to
  // 0.
  const float amounts[][2] = {{0.25f, 0.25f}, {200.0f / 50.0f, 1.0f}, {-50.0f / 200.0f, 0.0f}};
  for (const auto& a : amounts) {
    image->SetFillAmount(a[0]);
    EXPECT_FLOAT_EQ(image->FillAmount(), a[1]);
  }
  image->SetFillAmount(0.25f);
  ui.BuildDrawList();
  ASSERT_EQ(ui.DrawList().Quads().size(), 1u);
  // q refers into the draw list, so it is read before the list is built again below.
  const CanvasQuad& q = ui.DrawList().Quads()[0];
  EXPECT_NEAR(q.corners[0].x, 0, 1e-3);
  // A quarter of the 400 wide bar is 100 pixels, and the texture is cut at 0.25 to match, so the
  // picture is cropped and not squeezed.
  EXPECT_NEAR(q.corners[1].x, 100, 1e-3);
  EXPECT_NEAR(q.corners[2].y, 50, 1e-3);
  EXPECT_NEAR(q.uvs[1].x, 0.25f, 1e-6);
  EXPECT_EQ(q.color, (Color{0, 1, 0, 1}));
  image->SetFillAmount(0.0f);
  ui.BuildDrawList();
  EXPECT_TRUE(ui.DrawList().Quads().empty());
}

class TextWidget : public UiFixture {};

TEST_F(TextWidget, DrawsGlyphsFromTheFontAtlasInsideItsRect) {
  Entity* canvas = MakeCanvas("Canvas");
  RectTransform* rt = MakeElement(canvas, "LevelText", {0.5f, 1}, {0, -150}, {600, 120});
  auto* text = rt->entity().AddComponent<Text>();
  text->text = "Level 3";
  text->fontSize = 60;
  text->alignment = TextAlignment::MiddleCenter;
  text->color = Color{1, 1, 1, 1};
  // Half the reference size gives a canvas scale of 0.5.
  input.SetScreenSize({540, 960});
  ui.BuildDrawList();
  const auto& quads = ui.DrawList().Quads();
  ASSERT_EQ(quads.size(), 6u);  // the space draws nothing
  const engine::Image* atlas = quads[0].image;
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->format, engine::PixelFormat::Alpha8);  // a glyph atlas page
  const glm::vec2* box = rt->ScreenCorners();
  float coverage = 0;
  for (const CanvasQuad& q : quads) {
    EXPECT_EQ(q.image, atlas);
    for (const glm::vec2& c : q.corners) {
      EXPECT_GE(c.x, box[0].x);
      EXPECT_LE(c.x, box[2].x);
      EXPECT_GE(c.y, box[0].y);
      EXPECT_LE(c.y, box[2].y);
    }
    // The atlas holds the glyph's coverage where the quad's texture rect points.
    const int x = static_cast<int>((q.uvs[0].x + q.uvs[2].x) * 0.5f * atlas->width);
    const int y = static_cast<int>((q.uvs[0].y + q.uvs[2].y) * 0.5f * atlas->height);
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        // Alpha8 has one byte per pixel, so the row offset is just y times width. Summing a 5 by 5
        // patch over the glyphs tolerates a letter that is hollow at its exact centre.
        coverage += atlas->pixels[(y + dy) * atlas->width + x + dx];
      }
    }
  }
  EXPECT_GT(coverage, 0);
  // The same text measures the same whatever the screen: layout is in canvas units.
  const glm::vec2 size = text->Layout().size;
  input.SetScreenSize({1080, 1920});
  ui.BuildDrawList();
  EXPECT_EQ(text->Layout().size, size);
}

}  // namespace
}  // namespace uitest
