/*
 * Checks small helpers: range remapping, layer and child helpers, the Wiggle component and the
 * file-backed data stores. All but the store test need at most a World of their own. The stores
 * use relative paths, so the DataStores fixture moves the process into a temporary directory
 * before each test and moves it back before deleting that directory.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/core/data_stores.h"
#include "game/core/extensions.h"
#include "game/core/wiggle.h"

using namespace engine;
using namespace Utilities;

namespace {

TEST(FloatExtensionsTest, ReMapDoesNotClamp) {
  EXPECT_FLOAT_EQ(FloatExtensions::ReMap(5, 0, 10, 0, 100), 50);
  EXPECT_FLOAT_EQ(FloatExtensions::ReMap(15, 0, 10, 0, 100), 150);
  // An input below the range extrapolates too: 10 + (-1) * 10 = 0.
  EXPECT_FLOAT_EQ(FloatExtensions::ReMap(-1, 0, 1, 10, 20), 0);
}

TEST(EntityAndTransformExtensions, LayersAndDirectChildren) {
  World w;
  Entity* root = w.CreateEntity("root");
  Entity* a = w.CreateEntity("a", root);
  Entity* b = w.CreateEntity("b", root);
  Entity* grand = w.CreateEntity("g", a);
  w.CreateEntity("g2", b);
  EntityExtensions::SetLayerRecursively(*root, 3);
  EXPECT_EQ(grand->Layer(), 3);
  // Only a and b count; the two grandchildren are left out, although the layer change above
  // reached them.
  EXPECT_EQ(TransformExtensions::GetAllChildren(root->transform()).size(), 2u);
}

TEST(WiggleTest, ZeroFrequencyOnlyTurns) {
  World w;
  Entity* e = w.CreateEntity("e");
  e->transform().SetLocalPosition({1, 2, 3});
  auto* wiggle = e->AddComponent<Wiggle>();
  wiggle->rotationSpeed = {0, 90, 0};
  // A non-zero magnitude, so that it is the zero frequency alone that must keep the position
  // still.
  wiggle->yMagnitude = 5;
  wiggle->yFrequency = 0;
  // 50 frames of 0.02 s make one second, hence about 90 degrees at 90 per second.
  for (int i = 0; i < 50; ++i) w.Frame(0.02f);
  EXPECT_EQ(e->transform().LocalPosition(), glm::vec3(1, 2, 3));
  EXPECT_NEAR(e->transform().LocalEulerAngles().y, 90, 0.5);
}

class DataStores : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("scraprush-stores-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // Leave the directory first; otherwise the process would stand in a deleted one, and some
    // systems refuse to delete it at all.
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_, old_;
};

TEST_F(DataStores, PathsAndTheTestSceneRoundTrip) {
  EXPECT_EQ(JsonDataStore::GetFilePath("a"), "JsonData/a.json");
  EXPECT_EQ(JsonDataStore::GetFilePath("a.json"), "JsonData/a.json");
  EXPECT_EQ(EditorConfigManager::GetTestScene(), (std::pair<std::string, std::string>{}));
  EditorConfigManager::SetTestScene("Level2", "scenes/Level2.json");
  EXPECT_TRUE(std::filesystem::exists("Assets/Resources/Data/JsonData/TemplateCustomData/EditorConfig.json"));
  EXPECT_EQ(EditorConfigManager::GetTestScene().first, "Level2");
  EditorConfigManager::ClearTestScene();
  EXPECT_EQ(EditorConfigManager::GetTestScene().first, "");
  EXPECT_FALSE(ResourceDataStore::GetData("missing.txt"));
  EXPECT_FALSE(ResourceDataStore::StoreData("../escape.txt", "x"));
  // The refusal must also leave no file behind where the ".." would have led.
  EXPECT_FALSE(std::filesystem::exists("Assets/Resources/escape.txt"));
}

}  // namespace
