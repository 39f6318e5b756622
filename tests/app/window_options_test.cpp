// The game's window options: fitted to the screen, with the icon of the assets folder; a folder
// without one keeps the system's icon, an unreadable one is named in a warning and not used.
#include "window_options.h"

#include <gtest/gtest.h>

#include "core/log.h"
#include "scratch_folder.h"

namespace {

struct Made {
  engine::DisplayOptions options;
  std::vector<std::string> warnings;
};

Made Make(const std::string& assets, bool gles = false) {
  Made made;
  auto previous = engine::Log::SetSink([&](engine::LogLevel level, std::string_view m) {
    if (level >= engine::LogLevel::Warning) made.warnings.emplace_back(m);
  });
  app::Options o;
  o.assetsDir = assets;
  o.gles = gles;
  made.options = app::GameWindowOptions(o);
  engine::Log::SetSink(previous);
  return made;
}

TEST(WindowOptions, TheGamesIconFromTheAssetsFolder) {
  const Made game = Make(SCRAPRUSH_ASSETS_DIR, /*gles=*/true);
  EXPECT_TRUE(game.options.fitScreen);
  EXPECT_TRUE(game.options.gles);
  EXPECT_EQ(game.options.icon.width, 128);
  EXPECT_EQ(game.options.icon.height, 128);
  EXPECT_TRUE(game.warnings.empty());

  app_test::ScratchFolder none;
  const Made plain = Make(none.Path());
  EXPECT_EQ(plain.options.icon.width, 0);
  EXPECT_TRUE(plain.warnings.empty());

  app_test::ScratchFolder broken;
  broken.Write(app::kWindowIconSprite, "not a picture");
  const Made bad = Make(broken.Path());
  EXPECT_EQ(bad.options.icon.width, 0);
  EXPECT_TRUE(bad.options.icon.pixels.empty());
  ASSERT_EQ(bad.warnings.size(), 1u);
  EXPECT_NE(bad.warnings[0].find(broken.Path() + "/sprites/window_icon.png"), std::string::npos) << bad.warnings[0];
}

}  // namespace
