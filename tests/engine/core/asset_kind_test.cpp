// An asset's kind is its folder, read off the path's normal form; a path that steps out of the
// assets folder, or starts at the file system's root, is no asset path.
#include <gtest/gtest.h>

#include "core/assets.h"

using engine::AssetKind;

namespace {

TEST(AssetPaths, KindIsTheFolderOfTheNormalForm) {
  struct Case {
    const char* path;
    AssetKind kind;
    bool inside;
  };
  const Case cases[] = {
      {"templates/racers/user_racer.json", AssetKind::Template, true},
      {"scenes/Level1.json", AssetKind::Scene, true},
      {"sprites/ui/button.png", AssetKind::Sprite, true},
      {"sounds/hit.wav", AssetKind::Sound, true},
      {"materials/level/road.json", AssetKind::DataAsset, true},
      {"project.json", AssetKind::DataAsset, true},  // no folder
      {"templates", AssetKind::DataAsset, true},     // a file of that name, in no folder
      {"templatesx/a.json", AssetKind::DataAsset, true},
      {"./templates/a.json", AssetKind::Template, true},
      {"templates/./a.json", AssetKind::Template, true},
      {"templates//a.json", AssetKind::Template, true},
      {"templates/", AssetKind::Template, true},
      {"x/../templates/a.json", AssetKind::Template, false},
      {"../templates/a.json", AssetKind::DataAsset, false},
      {"templates/../../a.json", AssetKind::DataAsset, false},
      {"/templates/a.json", AssetKind::DataAsset, false},
      {"", AssetKind::DataAsset, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::KindOfPath(c.path), c.kind) << c.path;
    EXPECT_EQ(engine::StaysInsideAssets(c.path), c.inside) << c.path;
  }
}

}  // namespace
