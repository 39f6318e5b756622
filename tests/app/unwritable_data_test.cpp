// The game on a data folder that takes no writes: a read-only folder, and a full disk. It plays
// from what was saved before (the saved level is the one that starts), warns once, exits as
// usual, and the next run on a healthy folder finds the save as it was.
//
// Both are real for the executable whoever runs the tests (root ignores permissions): the
// read-only folder is a read-only bind mount in a private user and mount namespace (unshare),
// the full disk a file-size limit of zero (ulimit -f, binding root too) with SIGXFSZ ignored, so
// that every write to a file fails as it does on a full disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "run_game.h"
#include "scratch_folder.h"

namespace {

using app_test::Lines;
using app_test::Result;
using app_test::RunGame;
using DataDir = app_test::ScratchFolder;

const std::string kFixtures = SCRAPRUSH_FLOW_FIXTURES;

std::string PlayArgs(const DataDir& data) {
  return "--headless --autoplay --trace --log --max-seconds 4 --assets " + kFixtures + " --data-dir " + data.Path();
}

size_t LinesContaining(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (const std::string& line : Lines(text)) n += line.find(part) != std::string::npos ? 1 : 0;
  return n;
}

// An earlier run chose level 2; a run without --level starts there.
void SaveLevelTwo(const DataDir& data) {
  const Result r = RunGame("--headless --level 2 --max-seconds 1 --assets " + kFixtures + " --data-dir " + data.Path());
  ASSERT_EQ(r.status, 0) << r.out;
}

void ExpectTheSaveAsItWas(const DataDir& data) {
  const Result r = RunGame(PlayArgs(data));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("scene Level2"), std::string::npos) << r.out;
  EXPECT_EQ(LinesContaining(r.out, "storage:"), 0u) << r.out;
  for (const auto& e : std::filesystem::directory_iterator(data.path())) {
    EXPECT_EQ(e.path().filename().string().find("broken"), std::string::npos) << e.path();
  }
}

TEST(UnwritableData, AReadOnlyFolderPlaysFromTheSaveAndWarnsOnce) {
  DataDir data;
  SaveLevelTwo(data);
  if (std::system("unshare -rm true 2>/dev/null") != 0) {
    GTEST_SKIP() << "no user namespaces here, so no read-only folder that binds root";
  }
  const std::string readOnly =
      "unshare -rm sh -c 'mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" && exec \"$@\"' " + data.Path() + " ";
  const Result r = RunGame(PlayArgs(data), "timeout 120 " + readOnly);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("scene Level2"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("state GAME"), std::string::npos) << r.out;
  EXPECT_EQ(LinesContaining(r.out, "storage: cannot write to " + data.Path() + "/store.db"), 1u) << r.out;
  EXPECT_EQ(LinesContaining(r.out, "warning"), 1u) << r.out;  // analytics stays quiet: one problem, one warning
  ExpectTheSaveAsItWas(data);
}

TEST(UnwritableData, AFullDiskPlaysFromTheSaveAndWarnsOnce) {
  DataDir data;
  SaveLevelTwo(data);
  const std::string fullDisk = "sh -c 'trap \"\" XFSZ; ulimit -f 0; exec \"$@\"' sh ";
  const Result r = RunGame(PlayArgs(data), "timeout 120 " + fullDisk);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("scene Level2"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("state GAME"), std::string::npos) << r.out;
  EXPECT_EQ(LinesContaining(r.out, "storage: cannot write to " + data.Path() + "/store.db"), 1u) << r.out;
  // Analytics lines cannot be written either: that sink says so once of its own.
  EXPECT_LE(LinesContaining(r.out, "analytics:"), 1u) << r.out;
  ExpectTheSaveAsItWas(data);
}

}  // namespace
