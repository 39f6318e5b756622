// A store whose file cannot take writes — the disk is full, or the data folder is read-only —
// goes on in memory for the rest of the run: it warns once, answers with what was saved before,
// and leaves the file as it was for the next run.
//
// Both conditions are made for real, in a child process, whoever runs the tests (root ignores
// permissions): a full disk by a file-size limit (RLIMIT_FSIZE binds root too; with SIGXFSZ
// ignored a write past it fails as one on a full disk does), a read-only folder by a read-only
// bind mount in a private user and mount namespace.
#include <gtest/gtest.h>

#include "storage/storage.h"
#include "storage_test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::Storage;
using storage_test::FilesStartingWith;
using storage_test::InChild;
using storage_test::LimitFileSize;
using storage_test::LogCapture;
using storage_test::MakeReadOnlyHere;
using storage_test::ScratchDir;

// What an earlier run saved.
void SaveProgress(const fs::path& dir) {
  auto storage = Storage::Open(dir);
  ASSERT_TRUE(storage->IsPersistent());
  storage->Preferences().SetInt("Level", 5);
  storage->Preferences().SetInt("IsSoundEnabled", 0);
  storage->SaveFile().SetInt("Currency", 100);
  storage->SaveFile().SetList<int>("Cars", {1, 2});
}

#define CHECK_THAT(cond) \
  if (!(cond)) report += std::string("failed: ") + #cond + "\n"

// The rest of a run on a store that cannot write: what was saved reads back, what is written
// now reads back too (from memory), and the store warned exactly once, naming the file.
std::string PlayOn(Storage& storage, const LogCapture& log, const fs::path& file) {
  std::string report;
  storage.SaveFile().SetInt("Currency", 150);
  CHECK_THAT(storage.Preferences().GetInt("Level") == 5);
  CHECK_THAT(storage.Preferences().GetInt("IsSoundEnabled", 1) == 0);
  CHECK_THAT(storage.SaveFile().GetInt("Currency") == 150);
  CHECK_THAT((storage.SaveFile().GetList<int>("Cars") == std::vector<int>{1, 2}));
  storage.Preferences().SetInt("Level", 6);
  storage.SaveFile().SetList<int>("Cars", {1, 2, 3});
  storage.SaveFile().DeleteKey("Cars");
  CHECK_THAT(storage.Preferences().GetInt("Level") == 6);
  CHECK_THAT(!storage.SaveFile().HasKey("Cars"));
  CHECK_THAT(!storage.IsPersistent());
  CHECK_THAT(log.Lines().size() == 1);
  if (!log.Lines().empty()) {
    CHECK_THAT(log.Lines()[0].find(file.string()) != std::string::npos);
    CHECK_THAT(log.Lines()[0].find("kept in memory for this run only") != std::string::npos);
  }
  if (!report.empty()) report += log.Joined();
  return report;
}

// The next run finds the file as the earlier run left it.
void ExpectProgressAsSaved(const fs::path& dir) {
  LogCapture log;
  auto storage = Storage::Open(dir);
  EXPECT_TRUE(storage->IsPersistent());
  EXPECT_TRUE(log.Lines().empty()) << log.Joined();
  EXPECT_TRUE(FilesStartingWith(dir, "store.db.broken-").empty());
  EXPECT_EQ(storage->Preferences().GetInt("Level"), 5);
  EXPECT_EQ(storage->Preferences().GetInt("IsSoundEnabled", 1), 0);
  EXPECT_EQ(storage->SaveFile().GetInt("Currency"), 100);
  EXPECT_EQ(storage->SaveFile().GetList<int>("Cars"), (std::vector<int>{1, 2}));
}

TEST(UnwritableStore, TheDiskFillingDuringARunMovesItToMemoryWithOneWarning) {
  ScratchDir dir;
  SaveProgress(dir.path());
  const std::string report = InChild([&] {
    LogCapture log;
    auto storage = Storage::Open(dir.path());
    if (!storage->IsPersistent()) return std::string("the store did not open on its file");
    LimitFileSize(0);
    return PlayOn(*storage, log, dir / Storage::kFileName);
  });
  EXPECT_EQ(report, "");
  ExpectProgressAsSaved(dir.path());
}

TEST(UnwritableStore, ADiskFullBeforeTheRunStillReadsWhatWasSaved) {
  ScratchDir dir;
  SaveProgress(dir.path());
  const std::string report = InChild([&] {
    LimitFileSize(0);
    LogCapture log;
    auto storage = Storage::Open(dir.path());
    return PlayOn(*storage, log, dir / Storage::kFileName);
  });
  EXPECT_EQ(report, "");
  ExpectProgressAsSaved(dir.path());
}

TEST(UnwritableStore, AReadOnlyFolderStillReadsWhatWasSaved) {
  ScratchDir dir;
  SaveProgress(dir.path());
  const std::string report = InChild([&] {
    if (!MakeReadOnlyHere(dir.path())) return std::string("unsupported");
    LogCapture log;
    auto storage = Storage::Open(dir.path());
    return PlayOn(*storage, log, dir / Storage::kFileName);
  });
  if (report == "unsupported") GTEST_SKIP() << "this kernel refuses user namespaces: no read-only folder for root";
  EXPECT_EQ(report, "");
  ExpectProgressAsSaved(dir.path());
}

// A read-only folder with no store in it yet: the run starts from nothing, in memory.
TEST(UnwritableStore, AReadOnlyFolderWithoutAStoreStartsEmptyInMemory) {
  ScratchDir dir;
  const std::string report = InChild([&] {
    if (!MakeReadOnlyHere(dir.path())) return std::string("unsupported");
    std::string report;
    LogCapture log;
    auto storage = Storage::Open(dir.path());
    CHECK_THAT(!storage->IsPersistent());
    CHECK_THAT(storage->Preferences().GetInt("Level", 1) == 1);
    storage->Preferences().SetInt("Level", 2);
    CHECK_THAT(storage->Preferences().GetInt("Level", 1) == 2);
    CHECK_THAT(log.Lines().size() == 1);
    return report.empty() ? report : report + log.Joined();
  });
  if (report == "unsupported") GTEST_SKIP() << "this kernel refuses user namespaces: no read-only folder for root";
  EXPECT_EQ(report, "");
  EXPECT_FALSE(fs::exists(dir / Storage::kFileName));
}

}  // namespace
