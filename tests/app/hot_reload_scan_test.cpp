// The hot reload's look at the assets folder, four times a second all game long in a window:
// which saved files it takes, and that a look finding nothing new allocates nothing.
// Its own executable, since the counting allocator replaces the global operator new.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "core/world.h"
#include "hot_reload.h"
#include "scratch_folder.h"

namespace {

using app_test::ScratchFolder;

// A folder of pictures and sounds (their content is not checked), nested as the shipped one is.
struct WatchedFolder {
  ScratchFolder assets;
  bool filled = Fill(assets);  // before the reload's first look
  engine::World world;
  std::vector<std::string> reports;
  app::HotReload reload{world, assets.path(), [this](const std::string& text, bool) { reports.push_back(text); }};

  static bool Fill(const ScratchFolder& f) {
    f.Write("sprites/a.png", "1");
    f.Write("sprites/ui/deep/b.png", "22");
    f.Write("sounds/c.wav", "333");
    f.Write("notes.txt", "not the game's");
    return true;
  }
};

TEST(HotReloadScan, TakesNewChangedAndRemovedFilesOnlyOfTheKindsTheGameReads) {
  struct Case {
    const char* what;
    std::function<void(const ScratchFolder&)> change;
    std::vector<std::string> reports;
  };
  const std::vector<Case> cases = {
      {"nothing", [](const ScratchFolder&) {}, {}},
      {"a deeper file grows", [](const ScratchFolder& f) { f.Write("sprites/ui/deep/b.png", "2222"); },
       {"reloaded sprites/ui/deep/b.png"}},
      {"a new sound", [](const ScratchFolder& f) { f.Write("sounds/new.ogg", "4"); }, {"reloaded sounds/new.ogg"}},
      {"a removed picture", [](const ScratchFolder& f) { std::filesystem::remove(f.path() / "sprites/a.png"); },
       {"reloaded sprites/a.png"}},
      {"two at once, in path order",
       [](const ScratchFolder& f) {
         f.Write("sprites/a.png", "11");
         f.Write("sounds/c.wav", "3");
       },
       {"reloaded sounds/c.wav, sprites/a.png"}},
      {"an editor's scratch and other files",
       [](const ScratchFolder& f) {
         f.Write("sprites/a.png.saving", "5");
         f.Write("sprites/a.png~", "5");
         f.Write("notes.txt", "changed");
         f.Write(".png", "a hidden file, no extension");
       },
       {}},
      {"a new folder of files",
       [](const ScratchFolder& f) {
         f.Write("sprites/more/x.png", "6");
         f.Write("sprites/more/y.png", "7");
       },
       {"reloaded sprites/more/x.png, sprites/more/y.png"}},
  };
  for (const Case& c : cases) {
    WatchedFolder w;
    c.change(w.assets);
    w.reload.PollNow();
    EXPECT_EQ(w.reports, c.reports) << c.what;
    w.reports.clear();
    w.reload.PollNow();  // taken once
    EXPECT_TRUE(w.reports.empty()) << c.what;
  }
}

TEST(HotReloadScan, ALookThatFindsNothingNewAllocatesNothing) {
  WatchedFolder w;
  w.reload.PollNow();  // the second list gets its room
  const uint64_t before = bench::Allocations();
  for (int i = 0; i < 10; ++i) w.reload.PollNow();
  EXPECT_EQ(bench::Allocations() - before, 0u);
  // After a change the lists settle again.
  w.assets.Write("sprites/a.png", "changed");
  w.reload.PollNow();
  ASSERT_EQ(w.reports.size(), 1u);
  w.reload.PollNow();
  const uint64_t settled = bench::Allocations();
  w.reload.PollNow();
  EXPECT_EQ(bench::Allocations() - settled, 0u);
}

}  // namespace
