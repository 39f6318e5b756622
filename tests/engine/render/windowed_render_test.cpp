// Renders real frames in a window on a private Xvfb server (Mesa's software GL), once with an
// OpenGL 3.3 core context and once with OpenGL ES 3.0, and checks the screenshot's pixels.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/world.h"
#include "render/font.h"
#include "render/gl_program.h"
#include "render/gl_shader_sources.h"
#include "render/glyph_atlas.h"
#include "render/graphics.h"
#include "render/highlight_effect.h"
#include "render/particle_effect.h"
#include "render/sprite.h"
#include "render/sprite_atlas.h"
#include "render/text_label.h"
#include "render/trail_renderer.h"
#include "scene_builder.h"
#include "window/virtual_display.h"

namespace engine {
namespace {

using test::AddCamera;
using test::AddEnvironment;
using test::AddLight;
using test::AddShape;
using test::RectQuad;

struct Rgb {
  int r, g, b;
  int Sum() const { return r + g + b; }
};

Rgb PixelAt(const Image& image, glm::vec2 p) {
  const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return {-1, -1, -1};  // no shot: fail, not crash
  const uint8_t* px = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
  return {px[0], px[1], px[2]};
}

std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

class WindowedRender : public testing::TestWithParam<bool> {
 protected:
  static void SetUpTestSuite() { server_ = VirtualDisplay::Start({540, 960}, serverError_); }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(server_) << serverError_;
    DisplayOptions options;
    options.gles = GetParam();
    options.vsync = false;
    std::string error;
    display_ = OpenWindowDisplay(options, error);
    ASSERT_TRUE(display_) << error;
    ASSERT_EQ(display_->ContextInfo().gles, GetParam());
    graphics_ = Graphics::Create(world_, *display_, &input_, error);
    ASSERT_TRUE(graphics_) << error;
    graphics_->SetCanvas(&canvas_);
  }

  // Runs a few frames, then takes a screenshot through the PNG file and reads it back.
  Image Shoot(int frames = 3) {
    for (int i = 0; i < frames - 1; ++i) world_.Frame(1.0f / 60.0f);
    const std::string path = testing::TempDir() + "/render_" + (GetParam() ? "gles" : "gl") + ".png";
    graphics_->RequestScreenshot(path);
    world_.Frame(1.0f / 60.0f);
    EXPECT_TRUE(graphics_->Screenshot().done);
    EXPECT_TRUE(graphics_->Screenshot().ok) << graphics_->Screenshot().error;
    Image image;
    std::string error;
    EXPECT_TRUE(LoadImageFile(path, image, error)) << error;
    EXPECT_EQ(image.width, 540);
    EXPECT_EQ(image.height, 960);
    return image;
  }

  static inline std::unique_ptr<VirtualDisplay> server_;
  static inline std::string serverError_;
  World world_;
  Input input_;
  CanvasDrawList canvas_;
  std::unique_ptr<Display> display_;
  std::unique_ptr<Graphics> graphics_;
};

TEST_P(WindowedRender, DrawsTheLitSceneItsShadowAndTheCanvasOnTop) {
  const Color sky{0.3f, 0.5f, 0.9f, 1.0f};
  Camera* camera = AddCamera(world_, {0, 3, -6}, {0, 0.5f, 0});
  camera->background = sky;
  const glm::vec3 lightEuler{50, 75, 0};
  AddLight(world_, lightEuler);
  AddEnvironment(world_, {0.35f, 0.35f, 0.35f, 1}, false);
  AddShape(world_, BuiltinMesh::Plane, {0, 0, 0}, {40, 1, 40}, MakeMaterial({0.8f, 0.8f, 0.8f, 1}), "ground");
  AddShape(world_, BuiltinMesh::Box, {0, 1, 0}, {1, 2, 1}, MakeMaterial({0.9f, 0.1f, 0.1f, 1}), "pillar");

  Image checker;  // 2 x 2: green, white / white, green
  checker.width = checker.height = 2;
  checker.pixels = {0, 255, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 255, 0, 255};
  checker.version = UniqueImageVersion();
  canvas_.Add(RectQuad({20, 20}, {140, 80}, {0, 0, 1, 1}));
  canvas_.Add(RectQuad({400, 820}, {520, 940}, Color::White(), &checker));

  const Image shot = Shoot();

  // The canvas quads, exactly where they were put, in their own colours.
  const Rgb blue = PixelAt(shot, {80, 50});
  EXPECT_LE(std::abs(blue.r) + std::abs(blue.g) + std::abs(blue.b - 255), 6) << blue;
  const Rgb greenCell = PixelAt(shot, {430, 850}), whiteCell = PixelAt(shot, {490, 850});
  EXPECT_TRUE(greenCell.g > 200 && greenCell.r < 80 && greenCell.b < 80) << greenCell;
  EXPECT_GT(whiteCell.Sum(), 600) << whiteCell;

  // Sky above the horizon is the camera's background.
  const Rgb top = PixelAt(shot, {270, 5});
  EXPECT_NEAR(top.r, 77, 3);
  EXPECT_NEAR(top.g, 128, 3);
  EXPECT_NEAR(top.b, 230, 3);

  // The pillar is red where the camera's projection puts its front face.
  const glm::vec3 front = camera->WorldToScreen({0, 1, -0.5f});
  const Rgb pillar = PixelAt(shot, front);
  EXPECT_TRUE(pillar.r > 90 && pillar.r > 3 * pillar.g && pillar.r > 3 * pillar.b) << pillar;

  // The pillar's shadow: a ground point along the light from its top is darker than the
  // mirror-image point on the lit side.
  const glm::vec3 d = Transform::QuatFromEuler(lightEuler) * glm::vec3(0, 0, 1);
  const glm::vec3 tip = glm::vec3(0, 2, 0) + d * (2.0f / -d.y);
  const glm::vec3 shaded = tip * 0.8f, lit{-shaded.x, 0, shaded.z};
  const Rgb inShadow = PixelAt(shot, camera->WorldToScreen(shaded));
  const Rgb inLight = PixelAt(shot, camera->WorldToScreen(lit));
  EXPECT_LT(inShadow.Sum() * 10, inLight.Sum() * 8) << inShadow << " vs " << inLight;

  std::set<uint32_t> colours;
  for (size_t i = 0; i < shot.pixels.size(); i += 4)
    colours.insert(shot.pixels[i] | shot.pixels[i + 1] << 8 | shot.pixels[i + 2] << 16);
  EXPECT_GT(colours.size(), 20u);

  // Two meshes in the shadow map, two batches lit, the plain and the pictured quad in one draw.
  EXPECT_EQ(graphics_->Stats().shadowDrawCalls, 2);
  EXPECT_EQ(graphics_->Stats().canvasDrawCalls, 1);
  EXPECT_EQ(graphics_->Stats().drawCalls, 5);
}

TEST_P(WindowedRender, FiveThousandBoxesOfTenColoursAndTwoHundredQuadsTakeThreeDrawCalls) {
  AddCamera(world_, {0, 30, -40}, {0, 0, 10});
  AddLight(world_, {50, 30, 0});
  AddEnvironment(world_, {0.4f, 0.4f, 0.4f, 1}, true);
  std::vector<AssetRef<Material>> materials;
  for (int i = 0; i < 10; ++i) materials.push_back(MakeMaterial({0.1f * i, 1.0f - 0.1f * i, 0.5f, 1}));
  for (int i = 0; i < 5000; ++i)
    AddShape(world_, BuiltinMesh::Box, {(i % 100) - 50.0f, 0.5f, (i / 100) * 1.5f}, glm::vec3(0.8f), materials[i % 10]);
  for (int i = 0; i < 200; ++i) {
    const float x = 10.0f + (i % 20) * 26.0f, y = 700.0f + (i / 20) * 25.0f;
    canvas_.Add(RectQuad({x, y}, {x + 20, y + 20}, {1, 1, 1, 0.8f}));
  }
  const Image shot = Shoot(2);
  const RenderStats stats = graphics_->Stats();
  EXPECT_EQ(stats.instances, 5000);
  EXPECT_EQ(stats.canvasQuads, 200);
  EXPECT_EQ(stats.shadowDrawCalls, 1);
  EXPECT_EQ(stats.drawCalls, 3);  // 1 shadow + 1 lit (the colours come with the instances) + 1 canvas
  const Rgb quad = PixelAt(shot, {20, 710});
  EXPECT_GT(quad.Sum(), 600) << quad;
  // Each box in its own material's colour: the greenest and the reddest of the ten show.
  int greenish = 0, reddish = 0;
  for (size_t i = 0; i < shot.pixels.size(); i += 4) {
    const int r = shot.pixels[i], g = shot.pixels[i + 1], b = shot.pixels[i + 2];
    greenish += g > r + 60 && g > b ? 1 : 0;
    reddish += r > g + 60 && r > b ? 1 : 0;
  }
  EXPECT_GT(greenish, 500);
  EXPECT_GT(reddish, 500);
}

// A box turned 45 degrees inside a box-made mesh whose entity is three times as wide as deep is
// sheared: its side facing (1, 0, -3) must take the full light from there. Normals taken as if
// the model only rotated and scaled would tilt that side to (3, 0, -1), lit at 0.6 at most.
TEST_P(WindowedRender, ATurnedBoxInAnUnevenlyScaledMeshIsLitByItsTrueNormals) {
  AddCamera(world_, {3, 1, -9}, {0, 0, 0})->background = {0, 0, 0, 1};
  const glm::vec3 toLight = glm::normalize(glm::vec3(1, 0, -3));
  DirectionalLight* light = AddLight(world_, {0, glm::degrees(std::atan2(-toLight.x, -toLight.z)), 0});
  light->shadows = false;
  AddEnvironment(world_, {0, 0, 0, 1}, false);
  BoxMesh turned;
  turned.boxes.resize(1);
  turned.boxes[0].rotation = Transform::QuatFromEuler({0, 45, 0});
  Renderer* r = AddShape(world_, BuiltinMesh::Box, {0, 0, 0}, {3, 1, 1}, MakeMaterial(Color::White()));
  r->SetMesh(MeshRef("turned", turned.Build("turned")));

  const Image shot = Shoot();
  int brightest = 0;
  for (size_t i = 0; i < shot.pixels.size(); i += 4) brightest = std::max<int>(brightest, shot.pixels[i]);
  EXPECT_GT(brightest, 235);
}

// Sprites hold no pixels: each is decoded once, when first drawn, into the sprite atlas, and
// the canvas draws them, glyphs and plain rects in one call. A picture that cannot be decoded
// draws as a plain rect in its colour, and is reported once.
TEST_P(WindowedRender, SpritesAreDecodedOnceIntoTheAtlasAndDrawWithGlyphsInOneCall) {
  struct Picture {
    Image image;
    int decodes = 0;
  };
  const uint8_t colours[6][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
  std::vector<std::unique_ptr<Picture>> pictures;
  for (int i = 0; i < 7; ++i) {
    auto p = std::make_unique<Picture>();
    p->image.width = 40 + 13 * i;  // sizes off the atlas grid
    p->image.height = 30 + 7 * i;
    p->image.version = UniqueImageVersion();
    Picture* self = p.get();
    const bool damaged = i == 6;
    const uint8_t* c = colours[i % 6];
    p->image.decode = [self, damaged, c](std::vector<uint8_t>& rgba, std::string& error) {
      ++self->decodes;
      if (damaged) {
        error = "sprites/damaged.png: cannot read the image";
        return false;
      }
      rgba.clear();
      for (int k = 0; k < self->image.width * self->image.height; ++k) rgba.insert(rgba.end(), {c[0], c[1], c[2], 255});
      return true;
    };
    pictures.push_back(std::move(p));
  }
  Font* sans = Font::Get(FontFace::Sans);
  ASSERT_NE(sans, nullptr);
  const Font::Glyph& m = sans->Rasterize('M', 120);
  ASSERT_FALSE(m.empty);
  const Image& page = Font::AtlasPage(m.page);
  const glm::vec4 glyphUv = glm::vec4(m.atlasRect.x, m.atlasRect.y, m.atlasRect.x + m.atlasRect.z, m.atlasRect.y + m.atlasRect.w) /
                            glm::vec4(page.width, page.height, page.width, page.height);
  std::vector<glm::vec2> centres;
  for (int i = 0; i < 7; ++i) {
    const glm::vec2 at(30 + (i % 3) * 170, 40 + (i / 3) * 150);
    canvas_.Add(RectQuad(at, at + glm::vec2(120, 100), i == 6 ? Color{1, 0.5f, 0, 1} : Color::White(), &pictures[i]->image));
    centres.push_back(at + glm::vec2(60, 50));
    if (i == 2) {  // a glyph and a plain rect between the pictures
      CanvasQuad glyph = RectQuad({200, 600}, {200.0f + m.atlasRect.z, 600.0f + m.atlasRect.w}, Color::White(), &page);
      glyph.uvs[0] = {glyphUv.x, glyphUv.y};
      glyph.uvs[1] = {glyphUv.z, glyphUv.y};
      glyph.uvs[2] = {glyphUv.z, glyphUv.w};
      glyph.uvs[3] = {glyphUv.x, glyphUv.w};
      canvas_.Add(glyph);
      canvas_.Add(RectQuad({20, 800}, {120, 900}, {0.2f, 0.2f, 0.2f, 1}));
    }
  }
  const Image shot = Shoot(3);
  for (int i = 0; i < 6; ++i) {
    const Rgb p = PixelAt(shot, centres[i]);
    EXPECT_NEAR(p.r, colours[i][0], 4) << "picture " << i << " " << p;
    EXPECT_NEAR(p.g, colours[i][1], 4) << "picture " << i << " " << p;
    EXPECT_NEAR(p.b, colours[i][2], 4) << "picture " << i << " " << p;
    EXPECT_EQ(pictures[i]->decodes, 1) << "picture " << i;
    EXPECT_TRUE(pictures[i]->image.pixels.empty());
  }
  const Rgb damaged = PixelAt(shot, centres[6]);
  EXPECT_TRUE(damaged.r > 240 && damaged.g > 110 && damaged.g < 145 && damaged.b < 10) << damaged;
  EXPECT_EQ(pictures[6]->decodes, 1) << "tried once, not every frame";
  const Rgb plain = PixelAt(shot, {70, 850});
  EXPECT_NEAR(plain.r, 51, 3);
  // The glyph's left stem, white, is lighter than the background.
  int lit = 0;
  for (int y = 600; y < 600 + m.atlasRect.w; ++y) lit += PixelAt(shot, {205, static_cast<float>(y)}).Sum() > 700 ? 1 : 0;
  EXPECT_GT(lit, m.atlasRect.w / 2);
  EXPECT_EQ(graphics_->Stats().canvasDrawCalls, 1);
  EXPECT_EQ(graphics_->Stats().canvasQuads, 9);
}

// A result screen's canvas: ribbons and buttons too large for the atlas (textures of their own),
// sprites from the atlas, and texts whose glyphs lie on two glyph pages, interleaved and
// overlapping. A draw binds several pictures and coverage pages at once, so the canvas takes
// one call per four pictures however they alternate, and later quads still cover earlier ones.
TEST_P(WindowedRender, InterleavedPicturesAndGlyphPagesDrawInFewCallsInTheirOrder) {
  auto solid = [](int w, int h, PixelFormat format, std::initializer_list<uint8_t> texel) {
    Image image;
    image.width = w;
    image.height = h;
    image.format = format;
    image.version = UniqueImageVersion();
    for (int i = 0; i < w * h; ++i) image.pixels.insert(image.pixels.end(), texel);
    return image;
  };
  const int wide = SpriteAtlas::kMaxSide + 88;  // drawn from a texture of its own
  const uint8_t colours[5][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}};
  std::vector<Image> own;
  for (const auto& c : colours) own.push_back(solid(wide, 16, PixelFormat::Rgba8, {c[0], c[1], c[2], 255}));
  Image sprite;  // a file's picture, packed in the atlas
  sprite.width = sprite.height = 32;
  sprite.version = UniqueImageVersion();
  sprite.decode = [&sprite](std::vector<uint8_t>& rgba, std::string&) {
    rgba.clear();
    for (int k = 0; k < sprite.width * sprite.height; ++k) rgba.insert(rgba.end(), {255, 0, 255, 255});
    return true;
  };
  const Image pageA = solid(64, 32, PixelFormat::Alpha8, {255}), pageB = solid(64, 32, PixelFormat::Alpha8, {255});

  // Row by row: a picture, then a glyph of page A over its right half, then one of page B.
  struct Expect {
    glm::vec2 at;
    Rgb colour;
  };
  std::vector<Expect> expected;
  for (int i = 0; i < 6; ++i) {
    const float y = 40.0f + 140.0f * i;
    const Image* picture = i < 5 ? &own[static_cast<size_t>(i)] : &sprite;
    canvas_.Add(RectQuad({40, y}, {440, y + 100}, Color::White(), picture));
    canvas_.Add(RectQuad({240, y + 20}, {340, y + 80}, {0.5f, 0.5f, 0.5f, 1}, &pageA));
    canvas_.Add(RectQuad({300, y + 40}, {400, y + 60}, {0, 0, 0, 1}, &pageB));
    const Rgb pictureColour = i < 5 ? Rgb{colours[i][0], colours[i][1], colours[i][2]} : Rgb{255, 0, 255};
    expected.push_back({{100, y + 50}, pictureColour});
    expected.push_back({{270, y + 50}, {128, 128, 128}});  // page A over the picture
    expected.push_back({{320, y + 30}, {128, 128, 128}});
    expected.push_back({{370, y + 50}, {0, 0, 0}});  // page B over page A and the picture
    expected.push_back({{420, y + 50}, pictureColour});
  }
  const Image shot = Shoot(3);
  for (const Expect& e : expected) {
    const Rgb p = PixelAt(shot, e.at);
    EXPECT_NEAR(p.r, e.colour.r, 4) << "at " << e.at.x << ", " << e.at.y << ": " << p;
    EXPECT_NEAR(p.g, e.colour.g, 4) << "at " << e.at.x << ", " << e.at.y << ": " << p;
    EXPECT_NEAR(p.b, e.colour.b, 4) << "at " << e.at.x << ", " << e.at.y << ": " << p;
  }
  // Six pictures (five of their own, the atlas page) and two coverage pages: two draws.
  EXPECT_EQ(graphics_->Stats().canvasDrawCalls, 2);
  EXPECT_EQ(graphics_->Stats().canvasQuads, 18);
}

// Pictures drawn at an eighth of their size show the mean of their texels, from mipmap levels
// the renderer makes: one packed in the sprite atlas after another picture, and one too wide for
// the atlas with a texture of its own. Their stripes are 4 texels wide and start 2 texels in, so
// that level 0 alone would show white at every pixel's centre (8n + 4 falls between two white
// texels), where the levels show grey.
TEST_P(WindowedRender, PicturesDrawnSmallShowTheMeanOfTheirTexels) {
  auto picture = [](int width, int height, bool striped) {
    auto image = std::make_unique<Image>();
    image->width = width;
    image->height = height;
    image->version = UniqueImageVersion();
    image->decode = [width, height, striped](std::vector<uint8_t>& rgba, std::string&) {
      rgba.clear();
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const uint8_t v = striped ? ((x + 2) / 4 % 2 ? 255 : 0) : 200;
          rgba.insert(rgba.end(), {v, striped ? v : uint8_t{0}, striped ? v : uint8_t{0}, 255});
        }
      }
      return true;
    };
    return image;
  };
  const auto first = picture(40, 24, false);    // red, so the striped one is not at the page's corner
  const auto packed = picture(64, 64, true);    // in the atlas
  const auto own = picture(640, 64, true);      // wider than the atlas takes
  canvas_.Add(RectQuad({20, 20}, {60, 44}, Color::White(), first.get()));
  canvas_.Add(RectQuad({100, 100}, {108, 108}, Color::White(), packed.get()));
  canvas_.Add(RectQuad({100, 200}, {180, 208}, Color::White(), own.get()));
  const Image shot = Shoot();
  struct Area {
    const char* what;
    glm::ivec2 from, to;
  };
  for (const Area& a : {Area{"packed", {101, 101}, {107, 107}}, Area{"own texture", {101, 201}, {179, 207}}}) {
    for (int y = a.from.y; y < a.to.y; ++y) {
      for (int x = a.from.x; x < a.to.x; ++x) {
        const Rgb c = PixelAt(shot, {x + 0.5f, y + 0.5f});
        ASSERT_TRUE(c.r > 100 && c.r < 155 && c.g > 100 && c.g < 155 && c.b > 100 && c.b < 155)
            << a.what << " at " << x << ", " << y << ": " << c;
      }
    }
  }
  const Rgb red = PixelAt(shot, {40, 32});
  EXPECT_TRUE(red.r > 180 && red.g < 20 && red.b < 20) << red;
}

// A glyph page is uploaded whole once; a glyph added later sends only the rows it may change.
TEST_P(WindowedRender, GlyphsAddedLaterUploadOnlyTheirRowsAndShow) {
  Font* sans = Font::Get(FontFace::Sans);
  ASSERT_NE(sans, nullptr);
  auto add = [&](const Font::Glyph& g, glm::vec2 at) {
    const Image& page = Font::AtlasPage(g.page);
    CanvasQuad q = RectQuad(at, at + glm::vec2(g.atlasRect.z, g.atlasRect.w), Color::White(), &page);
    const glm::vec2 texel(1.0f / page.width, 1.0f / page.height);
    const glm::vec2 lo = glm::vec2(g.atlasRect.x, g.atlasRect.y) * texel, hi = lo + glm::vec2(g.atlasRect.z, g.atlasRect.w) * texel;
    q.uvs[0] = lo;
    q.uvs[1] = {hi.x, lo.y};
    q.uvs[2] = hi;
    q.uvs[3] = {lo.x, hi.y};
    canvas_.Add(q);
  };
  const int size = GetParam() ? 103 : 97;  // sizes no other test rasterises, each context its own
  const Font::Glyph first = sans->Rasterize('H', size);
  add(first, {40, 40});
  world_.Frame(1.0f / 60.0f);
  const size_t whole = static_cast<size_t>(GlyphAtlas::kPageWidth) * GlyphAtlas::kPageHeight;
  EXPECT_EQ(graphics_->Stats().uploadedBytes, whole);
  const Font::Glyph second = sans->Rasterize('H', size + 2);
  ASSERT_EQ(second.page, first.page);
  add(second, {40, 300});
  const Image shot = Shoot(1);
  const size_t sent = graphics_->Stats().uploadedBytes;
  EXPECT_GT(sent, 0u);
  EXPECT_LE(sent, static_cast<size_t>(GlyphAtlas::kPageWidth) * (second.atlasRect.w + 2 * GlyphAtlas::kPadding) * 2);
  EXPECT_LT(sent * 4, whole);
  // Both show: the H's left stem is white where each was put.
  for (glm::vec2 stem : {glm::vec2(40 + first.atlasRect.z * 0.1f, 40 + first.atlasRect.w * 0.5f),
                         glm::vec2(40 + second.atlasRect.z * 0.1f, 300 + second.atlasRect.w * 0.5f)}) {
    EXPECT_GT(PixelAt(shot, stem).Sum(), 700) << stem.x << ", " << stem.y << ": " << PixelAt(shot, stem);
  }
}

TEST_P(WindowedRender, LabelsParticlesTrailsAndHighlightsShowOnScreen) {
  Camera* camera = AddCamera(world_, {0, 2, -8}, {0, 2, 0});
  camera->background = Color::Black();
  AddEnvironment(world_, {1, 1, 1, 1}, false);  // no sun: surfaces show their colour times ambient
  const auto grey = MakeMaterial({0.25f, 0.25f, 0.25f, 1});
  Renderer* plain = AddShape(world_, BuiltinMesh::Sphere, {-1.5f, 0.5f, 0}, glm::vec3(1.6f), grey);
  Renderer* glowing = AddShape(world_, BuiltinMesh::Sphere, {1.5f, 0.5f, 0}, glm::vec3(1.6f), grey);
  glowing->entity().AddComponent<HighlightEffect>()->color = {1, 1, 0, 1};

  TextLabel* label = world_.CreateEntity("label")->AddComponent<TextLabel>();
  label->text = "WWW";
  label->size = 1.2f;
  label->billboard = true;
  label->transform().SetPosition({-1.5f, 3.2f, 0});

  ParticleEffect* sparks = world_.CreateEntity("sparks")->AddComponent<ParticleEffect>();
  sparks->transform().SetPosition({1.5f, 3.2f, 0});
  sparks->burst = 60;
  sparks->speed = sparks->speedVariance = sparks->gravity = 0.0f;
  sparks->radius = 0.3f;
  sparks->lifetime = 10.0f;
  sparks->startColor = sparks->endColor = {1, 0, 0, 1};
  sparks->startSize = sparks->endSize = 0.6f;
  sparks->Play();

  TrailRenderer* trail = world_.CreateEntity("trail")->AddComponent<TrailRenderer>();
  trail->time = 5.0f;
  trail->startWidth = trail->endWidth = 0.4f;
  trail->startColor = trail->endColor = {0, 1, 0, 1};
  for (int i = 0; i <= 10; ++i) {
    trail->transform().SetPosition({-2.0f + 0.4f * i, -0.8f, 0});
    world_.Frame(1.0f / 60.0f);
  }
  const Image shot = Shoot(1);

  // The label: white glyph pixels around where it stands.
  const glm::vec3 at = camera->WorldToScreen(label->transform().Position());
  int brightest = 0;
  for (int dx = -60; dx <= 60; dx += 2)
    for (int dy = -25; dy <= 25; dy += 2) brightest = std::max(brightest, PixelAt(shot, {at.x + dx, at.y + dy}).Sum());
  EXPECT_GT(brightest, 700);

  const Rgb spark = PixelAt(shot, camera->WorldToScreen(sparks->transform().Position()));
  EXPECT_TRUE(spark.r > 200 && spark.g < 60 && spark.b < 60) << spark;

  const Rgb ribbon = PixelAt(shot, camera->WorldToScreen({0, -0.8f, 0}));
  EXPECT_TRUE(ribbon.g > 200 && ribbon.r < 60) << ribbon;

  // Near the silhouettes: the highlighted sphere's rim glows yellow, the plain one stays grey;
  // their centres, facing the camera, look alike.
  auto rimOf = [&](const Renderer* r) {
    const glm::vec3 c = camera->WorldToScreen(r->transform().Position());
    const glm::vec3 edge = camera->WorldToScreen(r->transform().Position() + glm::vec3(0.77f, 0, 0));
    return std::make_pair(PixelAt(shot, c), PixelAt(shot, {c.x + (edge.x - c.x), c.y}));
  };
  const auto [plainCentre, plainRim] = rimOf(plain);
  const auto [glowCentre, glowRim] = rimOf(glowing);
  EXPECT_NEAR(plainCentre.Sum(), glowCentre.Sum(), 30);
  EXPECT_GT(glowRim.r, plainRim.r + 60) << glowRim << " vs " << plainRim;
  EXPECT_GT(glowRim.g, plainRim.g + 60);
  EXPECT_LT(std::abs(glowRim.b - plainRim.b), 20);
}

TEST_P(WindowedRender, DebugLinesShowOnSurfacesHideBehindThingsAndGoWhenNoLongerAdded) {
  Camera* camera = AddCamera(world_, {0, 5, -8}, {0, 0, 2});
  camera->background = Color::Black();
  AddEnvironment(world_, {1, 1, 1, 1}, false);
  AddShape(world_, BuiltinMesh::Plane, {0, 0, 0}, {40, 1, 40}, MakeMaterial({0.5f, 0.5f, 0.5f, 1}), "ground");
  AddShape(world_, BuiltinMesh::Box, {0, 1.5f, 2}, {1.5f, 3, 1.5f}, MakeMaterial({0.9f, 0.1f, 0.1f, 1}), "pillar");

  // Magenta segments: one on the ground (a hair below it, as the edges of a navigation mesh
  // can be), one passing behind the pillar, one running from in front of the camera to behind it.
  const Color magenta{1, 0, 1, 1};
  bool adding = true;
  world_.AddHook(FramePhase::Tweens, [&] {
    if (!adding) return;
    DebugLineList& lines = graphics_->renderWorld().DebugLines();
    lines.Add({-3, -0.02f, 0}, {3, -0.02f, 0}, magenta);
    lines.Add({-3, 1, 5}, {3, 1, 5}, magenta);
    lines.Add({-1.5f, 0, 4}, {-1.5f, 0, -20}, magenta);
  });
  // A magenta pixel within two pixels of a projected point (the lines are two pixels wide).
  auto magentaNear = [&](const Image& shot, glm::vec3 world) {
    const glm::vec3 p = camera->WorldToScreen(world);
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const Rgb c = PixelAt(shot, {p.x + dx, p.y + dy});
        if (c.r > 200 && c.b > 200 && c.g < 60) return true;
      }
    }
    return false;
  };

  const Image on = Shoot();
  EXPECT_EQ(graphics_->Stats().debugLines, 3);
  // Lying on the ground, the line wins the depth test all along, not in patches.
  int shown = 0;
  for (float x = -2.5f; x <= 2.5f; x += 0.25f) shown += magentaNear(on, {x, 0, 0}) ? 1 : 0;
  EXPECT_EQ(shown, 21);
  EXPECT_TRUE(magentaNear(on, {-2.5f, 1, 5})) << "beside the pillar";
  EXPECT_FALSE(magentaNear(on, {0, 1, 5})) << "behind the pillar";
  const Rgb pillar = PixelAt(on, camera->WorldToScreen({0, 1, 1.25f}));
  EXPECT_TRUE(pillar.r > 180 && pillar.g < 60) << pillar;
  EXPECT_TRUE(magentaNear(on, {-1.5f, 0, -1})) << "the part in front of the camera";

  adding = false;
  const Image off = Shoot();
  EXPECT_EQ(graphics_->Stats().debugLines, 0);
  EXPECT_FALSE(magentaNear(off, {1.5f, 0, 0}));
  EXPECT_FALSE(magentaNear(off, {-2.5f, 1, 5}));
  const Rgb ground = PixelAt(off, camera->WorldToScreen({1.5f, 0, 0}));
  EXPECT_NEAR(ground.r, 128, 4) << ground;
  EXPECT_NEAR(ground.g, 128, 4) << ground;
}

TEST_P(WindowedRender, F11TogglesFullscreenAndReachesTheInputAsAKey) {
  SDL_Event press{};
  press.type = SDL_KEYDOWN;
  press.key.keysym.scancode = SDL_SCANCODE_F11;
  ASSERT_EQ(SDL_PushEvent(&press), 1) << SDL_GetError();
  world_.Frame(1.0f / 60.0f);
  EXPECT_TRUE(display_->Fullscreen());
  EXPECT_TRUE(input_.KeyPressed(Key::F11));
  EXPECT_EQ(input_.ScreenSize(), glm::vec2(display_->Size()));
  SDL_Event release = press;
  release.type = SDL_KEYUP;
  SDL_PushEvent(&release);
  SDL_PushEvent(&press);
  world_.Frame(1.0f / 60.0f);
  EXPECT_FALSE(display_->Fullscreen());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  world_.Frame(1.0f / 60.0f);
  EXPECT_TRUE(graphics_->QuitRequested());
}

// A shader still attached to its program is kept by the driver, compiled form and all, however
// early it was deleted: a linked program must hold none.
TEST_P(WindowedRender, ALinkedProgramKeepsNoShaderObjects) {
  GLuint before = 0;
  {
    GLuint probe = glCreateShader(GL_VERTEX_SHADER);
    before = probe;
    glDeleteShader(probe);
  }
  GlProgram program;
  std::string error;
  ASSERT_TRUE(program.Build("scene", shaders::kSceneVertex, shaders::kSceneFragment, GetParam(), error)) << error;
  GLint attached = -1;
  glGetProgramiv(program.Id(), GL_ATTACHED_SHADERS, &attached);
  EXPECT_EQ(attached, 0);
  // The two shaders were made after the probe and are gone now, not only marked for deletion.
  for (GLuint name = before; name < before + 8; ++name) EXPECT_FALSE(glIsShader(name)) << "shader " << name;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Contexts, WindowedRender, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "GLES3" : "GL33"; });

}  // namespace
}  // namespace engine
