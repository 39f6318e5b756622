// The data directory: --data-dir when given (created when missing, refused when unusable), the
// per-user preference directory otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "storage/data_dir.h"
#include "storage_test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::ResolveDataDir;
using storage_test::InChild;
using storage_test::MakeReadOnlyHere;
using storage_test::ScratchDir;

TEST(DataDir, AGivenDirectoryIsCreatedWithItsParents) {
  ScratchDir dir;
  // Three levels are missing below the scratch directory, so creating only the last one would not
  // be enough.
  const fs::path wanted = dir / "a/b/c";
  const auto r = ResolveDataDir(wanted.string());
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(r.path, wanted);
  EXPECT_TRUE(fs::is_directory(wanted));
}

TEST(DataDir, UnusableGivenDirectoriesAreErrorsNamingThem) {
  ScratchDir dir;
  // One plain file serves two cases: named itself it exists but is no directory, and file/below
  // asks for a directory underneath it, which the filesystem cannot create.
  std::ofstream(dir / "file") << "x";
  struct Case {
    std::string value;
    std::string fragment;
  };
  const std::vector<Case> cases = {
      {"", "needs a directory"},
      {(dir / "file").string(), "is not a directory"},
      {(dir / "file/below").string(), "cannot create"},
  };
  for (const Case& c : cases) {
    const auto r = ResolveDataDir(c.value);
    EXPECT_FALSE(r.Ok()) << c.value;
    EXPECT_NE(r.error.find("--data-dir"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
    // For the empty value this search matches at position 0, so that case rests on the flag name
    // and the fragment.
    EXPECT_NE(r.error.find(c.value), std::string::npos) << r.error;
  }
}

// Saved progress in a folder that turned read-only can still be played from: the folder is used,
// marked as one that takes no writes.
TEST(DataDir, AReadOnlyDirectoryIsUsedForReading) {
  ScratchDir dir;
  ASSERT_TRUE(ResolveDataDir(dir.path().string()).writable);
  // The namespaces change the whole process, so the remount happens in a forked child and the
  // outcome comes back as text for the parent to judge.
  const std::string report = InChild([&] {
    if (!MakeReadOnlyHere(dir.path())) return std::string("unsupported");
    const auto r = ResolveDataDir(dir.path().string());
    if (!r.Ok()) return "refused: " + r.error;
    return std::string(r.writable ? "taken for writable" : "");
  });
  if (report == "unsupported") GTEST_SKIP() << "this kernel refuses user namespaces: no read-only folder for root";
  EXPECT_EQ(report, "");
}

TEST(DataDir, WithoutAnOverrideItIsThePerUserDirectory) {
  ScratchDir dir;
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied before setenv, which may invalidate the pointer from getenv; afterwards old only tells
  // a set variable from an unset one.
  const std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  const auto r = ResolveDataDir(std::nullopt, "TestOrg", "TestApp");
  // Restored ahead of the first ASSERT, which would leave the test early with the variable still
  // pointing into the scratch directory.
  if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  ASSERT_TRUE(r.Ok()) << r.error;
  EXPECT_EQ(fs::weakly_canonical(r.path), fs::weakly_canonical(dir / "TestOrg/TestApp"));
  EXPECT_TRUE(fs::is_directory(r.path));
}

}  // namespace
