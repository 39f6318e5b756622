// An asset has one kind: a reference to an asset of another kind is an error naming both, never
// a reinterpretation of one asset as another. Cases are loaded in both orders, since the asset
// cache is shared by every reference to a path.
#include <gtest/gtest.h>

#include "../asset_folder.h"
#include "core/asset_check.h"
#include "core/assets.h"
#include "core/scene_manager.h"
#include "core/world.h"
#include "render/graphics.h"
#include "render/renderer.h"

namespace engine {
namespace {

class AssetKinds : public testing::Test {
 protected:
  AssetKinds() {
    RegisterRenderComponents();
    folder.Write("templates/racer.json", R"({"name": "Racer"})");
    folder.Write("meshes/kart.json", R"({"type": "BoxMesh", "boxes": [{"size": [1, 1, 2]}]})");
    folder.Write("materials/red.json", R"({"type": "Material", "color": "#FF0000"})");
    folder.Write("sprites/flag.png", "not read in these tests");
    world.assets().SetRoot(folder.Root());
  }
  // Loads a scene of one entity per component given; returns the errors.
  std::string LoadScene(const std::vector<std::string>& components) {
    std::string entities;
    for (size_t i = 0; i < components.size(); ++i) {
      entities += std::string(i ? "," : "") + R"({"name": "E)" + std::to_string(i) +
                  R"(", "components": [)" + components[i] + "]}";
    }
    folder.Write("scenes/S.json", R"({"entities": [)" + entities + "]}");
    LoadErrors errors;
    EXPECT_FALSE(world.scenes().LoadScene("S", errors));
    return errors.Format();
  }
  testsupport::AssetFolder folder;
  World world;
};

TEST_F(AssetKinds, AReferenceToAnotherKindNamesBothKinds) {
  const std::string meshIsTemplate = R"({"type": "Renderer", "mesh": "templates/racer.json"})";
  const std::string materialIsMesh = R"({"type": "Renderer", "mesh": "box", "material": "meshes/kart.json"})";
  const std::string textureIsTemplate = R"({"type": "Renderer", "mesh": "box", "material": "materials/odd.json"})";
  folder.Write("materials/odd.json", R"({"type": "Material", "texture": "templates/racer.json"})");
  folder.Write("materials/outside.json", R"({"type": "Material", "texture": "../sprites/flag.png"})");
  struct Case {
    std::vector<std::string> components;  // loaded in this order
    const char* expected;
  };
  const Case cases[] = {
      {{meshIsTemplate}, "entity 'E0', component 'Renderer', field 'mesh': \"templates/racer.json\" is a template, "
                         "not a \"BoxMesh\" data asset"},
      {{R"({"type": "Renderer", "mesh": "meshes/kart.json"})", materialIsMesh},
       "entity 'E1', component 'Renderer', field 'material': \"meshes/kart.json\" is a \"BoxMesh\" data asset, "
       "not a \"Material\" data asset"},
      {{materialIsMesh}, "expected a data asset of type \"Material\", the file holds one of type \"BoxMesh\""},
      {{textureIsTemplate}, "materials/odd.json, field 'texture': \"templates/racer.json\" is a template, not a sprite"},
      {{R"({"type": "Renderer", "mesh": "sprites/flag.png"})"},
       "field 'mesh': \"sprites/flag.png\" is a sprite, not a \"BoxMesh\" data asset"},
      {{R"({"type": "Renderer", "mesh": "scenes/S.json"})"}, "\"scenes/S.json\" is a scene, not a \"BoxMesh\""},
      // A path out of the folder has no kind: it is refused as such.
      {{R"({"type": "Renderer", "mesh": "box", "material": "materials/outside.json"})"},
       "../sprites/flag.png: asset paths are relative to the assets folder and stay inside it"},
  };
  for (const Case& c : cases) {
    world.assets().Clear();
    const std::string text = LoadScene(c.components);
    EXPECT_NE(text.find(c.expected), std::string::npos) << "expected: " << c.expected << "\nerrors:\n" << text;
  }
}

TEST_F(AssetKinds, PlacingSomethingOtherThanATemplateIsAnError) {
  for (const char* path : {"meshes/kart.json", "materials/red.json", "sprites/flag.png"}) {
    folder.Write("scenes/S.json", std::string(R"({"entities": [{"name": "P", "template": ")") + path + "\"}]}");
    LoadErrors errors;
    EXPECT_FALSE(world.scenes().LoadScene("S", errors));
    const std::string expected = std::string("entity 'P', field 'template': \"") + path + "\" is a ";
    EXPECT_NE(errors.Format().find(expected), std::string::npos) << errors.Format();
    EXPECT_NE(errors.Format().find(", not a template"), std::string::npos) << errors.Format();
  }
}

TEST_F(AssetKinds, CheckTakesAFilesKindFromItsFolderNotItsContent) {
  // An empty mesh file has no "type": it is a broken data asset, not a template.
  folder.Write("meshes/empty.json", "{}");
  folder.Write("scenes/S.json", R"({"entities": [{"name": "A", "components": [
    {"type": "Renderer", "mesh": "meshes/empty.json"}]}]})");
  LoadErrors errors;
  CheckAssets(folder.Root(), errors);
  const std::string text = errors.Format();
  EXPECT_NE(text.find("meshes/empty.json, field 'type': a data asset names its type"), std::string::npos) << text;
  EXPECT_NE(text.find("scenes/S.json: entity 'A', component 'Renderer', field 'mesh'"), std::string::npos) << text;
  EXPECT_EQ(text.find("template"), std::string::npos) << text;
}

}  // namespace
}  // namespace engine
