// Designer data of the renderer: materials, sprites, box meshes and mesh references.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "../asset_folder.h"
#include "core/assets.h"
#include "core/world.h"
#include "render/box_mesh.h"
#include "render/material.h"
#include "render/sprite.h"

namespace engine {
namespace {

// Tests load small asset files through a World rooted at the fixtures folder, then check both the
// loaded object and the errors collected on the way. GoogleTest builds a new fixture for each
// test, but within one test `errors` keeps growing over successive loads, so a test that counts
// errors or looks at the first one needs the list empty beforehand. Tests that write their own
// files use an AssetFolder and a separate World rooted there.
class RenderAssets : public testing::Test {
 protected:
  RenderAssets() { world.assets().SetRoot(std::string(SCRAPRUSH_TEST_DIR) + "/fixtures"); }
  World world;
  LoadErrors errors;
};

TEST_F(RenderAssets, MaterialReadsColourTextureAndUnlit) {
  auto red = world.assets().Load<Material>("materials/red.json", errors);
  ASSERT_TRUE(red) << errors.Format();
  EXPECT_EQ(red->color, (Color{1, 0, 0, 1}));
  EXPECT_FALSE(red->texture);
  EXPECT_FALSE(red->unlit);

  auto striped = world.assets().Load<Material>("materials/striped.json", errors);
  ASSERT_TRUE(striped) << errors.Format();
  EXPECT_EQ(striped->color.a, 0.5f);
  EXPECT_TRUE(striped->unlit);
  ASSERT_TRUE(striped->texture);
  // Loaded, the sprite knows its size; its pixels come when something decodes them.
  const Image& image = striped->texture->image;
  ASSERT_EQ(image.width, 4);
  ASSERT_EQ(image.height, 2);
  EXPECT_TRUE(image.pixels.empty());
  std::vector<uint8_t> pixels;
  std::string error;
  ASSERT_TRUE(image.decode(pixels, error)) << error;
  // 4 pixels wide, 2 high, 4 bytes each: 32 bytes, tightly packed.
  ASSERT_EQ(pixels.size(), 4u * 2u * 4u);
  EXPECT_EQ((std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4)), (std::vector<uint8_t>{255, 0, 0, 255}));  // top row first
  // The second row starts at byte 4 * 4 = 16. Blue stays 255 beside an alpha of 128, so colour is
  // not multiplied by alpha.
  EXPECT_EQ((std::vector<uint8_t>(pixels.begin() + 16, pixels.begin() + 20)), (std::vector<uint8_t>{0, 0, 255, 128}));
  // The sprite is shared with anything else that names it.
  auto sprite = world.assets().Load<Sprite>("sprites/two_rows.png", errors);
  // Compares addresses: both must be the same object, not two equal copies.
  EXPECT_EQ(sprite.get(), striped->texture.Get());
}

TEST_F(RenderAssets, UnreadableImagesNameTheFile) {
  auto material = world.assets().Load<Material>("materials/missing_texture.json", errors);
  // A texture that fails to load fails the material too, and the errors must name both the absent
  // image and the material that asked for it.
  EXPECT_FALSE(material);
  const std::string text = errors.Format();
  EXPECT_NE(text.find("sprites/none.png"), std::string::npos) << text;
  EXPECT_NE(text.find("materials/missing_texture.json"), std::string::npos) << text;

  errors.Clear();
  EXPECT_FALSE(world.assets().Load<Sprite>("sprites/broken.png", errors));
  ASSERT_EQ(errors.Count(), 1u);
  EXPECT_EQ(errors.All()[0].file, "sprites/broken.png");
  EXPECT_NE(errors.All()[0].message.find("cannot read the image"), std::string::npos);

  errors.Clear();
  EXPECT_FALSE(world.assets().Load<Sprite>("../outside.png", errors));
  EXPECT_FALSE(errors.Empty());
}

// A file whose header is sound but whose pixels are damaged: loading reads the header only, so
// the damage shows when the pixels are decoded, naming the file; unless loads verify, when the
// load itself refuses it.
TEST_F(RenderAssets, DamagedPixelsAreAnErrorWhenDecodedOrAtLoadWhenLoadsVerify) {
  std::ifstream in(std::string(SCRAPRUSH_TEST_DIR) + "/fixtures/sprites/two_rows.png", std::ios::binary);
  // PNG data contains zero bytes, which a std::string built from iterators keeps. The extra
  // parentheses stop this from being parsed as a function declaration.
  std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  testsupport::AssetFolder folder;
  // Written before the bytes below are changed in place, so this copy stays intact.
  folder.Write("sprites/sound.png", png);
  const size_t data = png.find("IDAT");
  ASSERT_NE(data, std::string::npos);
  // The chunk's type is four letters, so its data begins at data + 4. The image size is stored in
  // an earlier chunk and is untouched. The low four bits of the first zlib byte must be 8 for
  // deflate; 0xFF makes them 15.
  png[data + 4] = '\xff';  // the zlib header of the pixel data
  png[data + 5] = '\xff';
  folder.Write("sprites/damaged.png", png);
  {
    // Each half of the test has its own World, so the verifying load further down cannot be handed
    // the sprite already loaded here.
    World w;
    w.assets().SetRoot(folder.Root());
    auto sprite = w.assets().Load<Sprite>("sprites/damaged.png", errors);
    ASSERT_TRUE(sprite) << errors.Format();
    EXPECT_EQ(sprite->Size(), glm::vec2(4, 2));
    std::vector<uint8_t> pixels;
    std::string error;
    EXPECT_FALSE(sprite->image.decode(pixels, error));
    EXPECT_TRUE(pixels.empty());
    // rfind with position 0 can match only at the start, so the message must begin with the file's
    // path.
    EXPECT_EQ(error.rfind("sprites/damaged.png: cannot read the image", 0), 0u) << error;
  }
  SetSpriteLoadsVerify(true);
  {
    World w;
    w.assets().SetRoot(folder.Root());
    EXPECT_FALSE(w.assets().Load<Sprite>("sprites/damaged.png", errors));
    // Exactly one: the first half added nothing to `errors`, since its load succeeded and the
    // decode reported into its own string.
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_EQ(errors.All()[0].file, "sprites/damaged.png");
    EXPECT_NE(errors.All()[0].message.find("cannot read the image"), std::string::npos);
    errors.Clear();
    auto sound = w.assets().Load<Sprite>("sprites/sound.png", errors);
    ASSERT_TRUE(sound) << errors.Format();
    EXPECT_TRUE(sound->image.pixels.empty()) << "verified, and the pixels dropped again";
  }
  SetSpriteLoadsVerify(false);
}

TEST_F(RenderAssets, BoxMeshMergesItsBoxesWithTheirPlacementAndColour) {
  auto kart = world.assets().Load<BoxMesh>("meshes/kart.json", errors);
  ASSERT_TRUE(kart) << errors.Format();
  ASSERT_TRUE(kart->mesh);
  const Mesh& mesh = *kart->mesh;
  // Two boxes, each with 6 faces of 4 vertices and 6 indices: 2 * 24 = 48 and 2 * 36 = 72.
  EXPECT_EQ(mesh.vertices.size(), 48u);
  EXPECT_EQ(mesh.indices.size(), 72u);
  // Deck 0.6 x 0.1 x 1.4 at y 0.2; the seat 0.5 wide turned a quarter around y, at z -0.3.
  EXPECT_NEAR(mesh.boundsMin.x, -0.3f, 1e-5f);
  EXPECT_NEAR(mesh.boundsMax.x, 0.3f, 1e-5f);
  EXPECT_NEAR(mesh.boundsMin.y, 0.15f, 1e-5f);
  // The top comes from the seat, as the deck ends at 0.2 + 0.05 = 0.25. The other bounds are the
  // deck's: 0.2 - 0.05 = 0.15 below, and half of 0.6 and of 1.4 to the sides. The turned seat's
  // width runs along z from -0.55 to -0.05, inside the deck.
  EXPECT_NEAR(mesh.boundsMax.y, 0.65f, 1e-5f);
  EXPECT_NEAR(mesh.boundsMin.z, -0.7f, 1e-5f);
  EXPECT_NEAR(mesh.boundsMax.z, 0.7f, 1e-5f);
  // Colour is stored per vertex, which lets boxes of different colours share one mesh.
  EXPECT_EQ(mesh.vertices.front().color, 0xFFFFFFFFu);
  EXPECT_EQ(mesh.vertices.back().color, PackColor({0.2f, 0.2f, 0.2f, 1}));
}

TEST_F(RenderAssets, BrokenBoxMeshesSayWhichFieldIsWrong) {
  // The file must match exactly, while field and message are searched for as substrings of the
  // first error.
  struct Case {
    const char* file;
    const char* field;
    const char* message;
  };
  const Case cases[] = {
      {"meshes/empty.json", "boxes", "at least one box"},
      {"meshes/flat.json", "boxes[1].size", "more than 0"},
      {"meshes/typo.json", "boxes[0].positon", ""},
      {"meshes/wrong_type.json", "type", "BoxMesh"},
      {"meshes/absent.json", "", "cannot open"},
  };
  for (const Case& c : cases) {
    // Without this, the first error would still be that of an earlier case.
    errors.Clear();
    EXPECT_FALSE(world.assets().Load<BoxMesh>(c.file, errors)) << c.file;
    ASSERT_FALSE(errors.Empty()) << c.file;
    const LoadError& e = errors.All()[0];
    EXPECT_EQ(e.file, c.file);
    EXPECT_NE(e.field.find(c.field), std::string::npos) << c.file << ": " << e.Format();
    EXPECT_NE(e.message.find(c.message), std::string::npos) << c.file << ": " << e.Format();
  }
}

TEST_F(RenderAssets, BoxMeshesHaveABoxCountAndSizeLimit) {
  testsupport::AssetFolder folder;
  // Builds a mesh file of equal boxes; a count of 2 with "[1, 1, 1]" gives "boxes": [{"size": [1,
  // 1, 1]},{"size": [1, 1, 1]}].
  auto boxes = [](size_t count, const char* size) {
    std::string json = R"({"type": "BoxMesh", "boxes": [)";
    for (size_t i = 0; i < count; ++i) json += std::string(i ? "," : "") + R"({"size": )" + size + "}";
    return json + "]}";
  };
  folder.Write("meshes/most.json", boxes(BoxMesh::kMaxBoxes, "[1, 1, 1]"));
  folder.Write("meshes/many.json", boxes(BoxMesh::kMaxBoxes + 1, "[1, 1, 1]"));
  // 1e30 still fits in a float, so it is the size limit that must refuse it, not an overflow to
  // infinity.
  folder.Write("meshes/huge.json", boxes(1, "[1, 1e30, 1]"));
  World w;
  w.assets().SetRoot(folder.Root());
  auto most = w.assets().Load<BoxMesh>("meshes/most.json", errors);
  ASSERT_TRUE(most) << errors.Format();
  EXPECT_EQ(most->mesh->vertices.size(), 24u * BoxMesh::kMaxBoxes);
  // Errors are not cleared between these two loads, so one formatted text is searched for both
  // messages.
  EXPECT_FALSE(w.assets().Load<BoxMesh>("meshes/many.json", errors));
  EXPECT_FALSE(w.assets().Load<BoxMesh>("meshes/huge.json", errors));
  const std::string text = errors.Format();
  EXPECT_NE(text.find("meshes/many.json, field 'boxes': must have at most " + std::to_string(BoxMesh::kMaxBoxes) +
                      " entries, got " + std::to_string(BoxMesh::kMaxBoxes + 1)),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("meshes/huge.json, field 'boxes[0].size': every component must be more than 0 and at most"),
            std::string::npos)
      << text;
}

TEST_F(RenderAssets, MeshReferenceNamesABuiltInShapeOrABoxMeshFile) {
  FieldReadContext ctx;
  ctx.errors = &errors;
  ctx.assets = &world.assets();
  // Only a label for error messages; no such file is opened here.
  ctx.where.file = "scene.json";
  MeshRef ref;
  ASSERT_TRUE(FieldCodec<MeshRef>::Read(Json("Cylinder"), ref, ctx));
  EXPECT_EQ(ref.Get(), GetBuiltinMesh(BuiltinMesh::Cylinder).get());
  // A reference is written back as the name it was read from, not as geometry.
  EXPECT_EQ(FieldCodec<MeshRef>::Write(ref), Json("Cylinder"));

  ASSERT_TRUE(FieldCodec<MeshRef>::Read(Json("meshes/kart.json"), ref, ctx)) << errors.Format();
  EXPECT_EQ(ref->vertices.size(), 48u);

  // `ref` still holds the kart here, so this shows that null is accepted and empties a reference
  // already set.
  ASSERT_TRUE(FieldCodec<MeshRef>::Read(Json(nullptr), ref, ctx));
  EXPECT_FALSE(ref);

  EXPECT_FALSE(FieldCodec<MeshRef>::Read(Json(12), ref, ctx));
  // The file exists but holds no valid box mesh, so the reference to it is refused as well.
  EXPECT_FALSE(FieldCodec<MeshRef>::Read(Json("meshes/empty.json"), ref, ctx));
  EXPECT_FALSE(FieldCodec<MeshRef>::Read(Json("cube"), ref, ctx));  // not a built-in, not a file
  const std::string text = errors.Format();
  EXPECT_NE(text.find("scene.json"), std::string::npos) << text;
  EXPECT_NE(text.find("built-in mesh"), std::string::npos) << text;
}

}  // namespace
}  // namespace engine
