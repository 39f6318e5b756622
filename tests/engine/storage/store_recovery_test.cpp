// A store file that is corrupt, is not a database or belongs to another program is moved aside
// with a timestamp, a fresh store takes its place and one warning says so. A file that is fine
// but cannot be opened is never moved.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <regex>

#include "storage/storage.h"
#include "storage_test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::Storage;
using storage_test::FilesStartingWith;
using storage_test::LogCapture;
using storage_test::ScratchDir;

// A file that cannot be opened reads as an empty string, the same as an empty file. The reading is
// binary so that damaged stores compare byte for byte.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A failed ASSERT returns from this helper only, so the calling test is marked failed but runs on.
// sqlite3_open creates a missing file, which the case with another program's database relies on.
void RawSql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A real store holding enough rows to span many pages, closed and checkpointed.
void MakePopulatedStore(const fs::path& dir) {
  // The store lives until this function returns; callers may cut or overwrite the file only after
  // that.
  auto storage = Storage::Open(dir);
  // The DamagedPages case needs a file of more than 40000 bytes from these rows, so fewer or
  // shorter lists can fail its size check.
  for (int i = 0; i < 400; ++i) {
    storage->SaveFile().SetList("list" + std::to_string(i), std::vector<int>(20, i));
  }
}

// One way to spoil the store file. Each entry becomes its own test, with name as the suffix, so
// names must be unique and made of characters gtest accepts.
struct BrokenFile {
  const char* name;
  // Gets the directory as well as the file, because some cases first open a genuine store there
  // and then alter its file.
  std::function<void(const fs::path& dir, const fs::path& file)> make;
  const char* reasonFragment;  // what the warning must say about it
};

class StoreRecovery : public testing::TestWithParam<BrokenFile> {};

// The parameter's make prepares the bad file, one Open must move it aside with a single warning,
// and a second Open must find the replacement healthy.
TEST_P(StoreRecovery, MovesTheFileAsideAndStartsFresh) {
  ScratchDir dir;
  const fs::path file = dir / Storage::kFileName;
  GetParam().make(dir.path(), file);
  // Taken before Open, as the only copy to compare the moved file with; an empty one would mean
  // that make produced nothing.
  const std::string original = ReadAll(file);
  ASSERT_FALSE(original.empty());

  LogCapture log;
  auto storage = Storage::Open(dir.path());

  ASSERT_EQ(log.Lines().size(), 1u) << log.Joined();
  EXPECT_NE(log.Lines()[0].find(GetParam().reasonFragment), std::string::npos) << log.Lines()[0];
  EXPECT_NE(log.Lines()[0].find("moved aside"), std::string::npos) << log.Lines()[0];
  ASSERT_TRUE(storage->IsPersistent());

  const auto moved = FilesStartingWith(dir.path(), "store.db.broken-");
  ASSERT_EQ(moved.size(), 1u);
  // regex_match covers the whole name: eight digits, a dash and six digits, with nothing after
  // them. A first breakage therefore gets no extra suffix.
  EXPECT_TRUE(std::regex_match(moved[0].filename().string(), std::regex(R"(store\.db\.broken-\d{8}-\d{6})")))
      << moved[0];
  EXPECT_EQ(moved[0], storage->MovedAsideTo());
  EXPECT_EQ(ReadAll(moved[0]), original);  // kept byte for byte for whoever wants to look

  // The fresh store starts empty and keeps what is written from now on.
  EXPECT_EQ(storage->SaveFile().GetInt("Currency", 0), 0);
  storage->SaveFile().SetInt("Currency", 12);
  // Closes the first store before the file is opened again. Assigning straight from Open would
  // have both alive at once, since the new store is made before the old one is released.
  storage.reset();
  // Takes over the sink from log, so the lines of the second Open are counted apart. Being
  // declared later it is destroyed first and hands the sink back in the right order.
  LogCapture again;
  storage = Storage::Open(dir.path());
  EXPECT_EQ(storage->SaveFile().GetInt("Currency", 0), 12);
  EXPECT_TRUE(again.Lines().empty()) << again.Joined();
  // Still the one file from the first Open: reopening a good store moves nothing.
  EXPECT_EQ(FilesStartingWith(dir.path(), "store.db.broken-").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StoreRecovery,
    testing::Values(
        BrokenFile{"Garbage", [](auto&, auto& f) { WriteAll(f, std::string(3000, '\x5a')); }, "not a database"},
        BrokenFile{"TextFile", [](auto&, auto& f) { WriteAll(f, "Level=3\nCurrency=40\n"); }, "not a database"},
        BrokenFile{"TruncatedHeader",
                   [](auto& d, auto& f) {
                     MakePopulatedStore(d);
                     // SQLite's header is 100 bytes long and starts with a 16-byte magic string.
                     // Cutting at 50 keeps the magic but loses the rest, so the file still looks
                     // like a database, only a broken one.
                     fs::resize_file(f, 50);
                   },
                   "malformed"},
        BrokenFile{"DamagedPages",
                   [](auto& d, auto& f) {
                     MakePopulatedStore(d);
                     std::string bytes = ReadAll(f);
                     // The damage below reaches up to offset 36863, so this size keeps every index
                     // in range.
                     ASSERT_GT(bytes.size(), 40000u);
                     // Counted in 4096-byte pages, this starts 100 bytes into the second page and
                     // changes every seventh byte through the ninth. The first page, with the file
                     // header, stays whole, so the damage has to be found by the integrity check.
                     for (size_t i = 4096 + 100; i < 4096 * 9; i += 7) bytes[i] = static_cast<char>(0xA5);
                     WriteAll(f, bytes);
                   },
                   "integrity check failed"},
        BrokenFile{"OtherProgramsDatabase",
                   [](auto&, auto& f) { RawSql(f, "CREATE TABLE scores (player TEXT, points INT); INSERT INTO scores VALUES ('a', 1)"); },
                   "application id"},
        BrokenFile{"OtherApplicationId",
                   [](auto& d, auto& f) {
                     { auto s = Storage::Open(d); }
                     // The store in the braces above is already closed, so its file holds the
                     // right tables and differs in the application id alone.
                     RawSql(f, "PRAGMA application_id = 1234");
                   },
                   "application id"},
        BrokenFile{"NewerSchemaVersion",
                   [](auto& d, auto& f) {
                     { auto s = Storage::Open(d); }
                     // The tables are still the ones Storage made; the version number by itself
                     // must be enough to refuse the file.
                     RawSql(f, "PRAGMA user_version = 2");
                   },
                   "schema version 2"},
        BrokenFile{"ExtraTrigger",
                   [](auto& d, auto& f) {
                     { auto s = Storage::Open(d); }
                     // Both tables keep their columns, so comparing tables alone would miss this.
                     // Left in place, the trigger would empty preference on every insert into
                     // save_file.
                     RawSql(f, "CREATE TRIGGER wipe AFTER INSERT ON save_file BEGIN DELETE FROM preference; END");
                   },
                   "tables"},
        BrokenFile{"ChangedColumns",
                   [](auto& d, auto& f) {
                     { auto s = Storage::Open(d); }
                     RawSql(f, "ALTER TABLE save_file ADD COLUMN extra INT");
                   },
                   "tables"}),
    [](const testing::TestParamInfo<BrokenFile>& info) { return info.param.name; });

TEST(StoreRecoveryCompanions, AStaleWriteAheadLogNeverMeetsTheFreshStore) {
  ScratchDir dir;
  const fs::path file = dir / Storage::kFileName;
  const std::string staleLog(100, 'w');
  WriteAll(file, "not a database at all, but long enough to have a header of sorts.......");
  // SQLite takes a file named like the database plus "-wal" for its log, so one left behind would
  // sit beside the fresh store that gets the same name.
  WriteAll(fs::path(file.string() + "-wal"), staleLog);
  LogCapture log;
  {
    auto storage = Storage::Open(dir.path());
    ASSERT_TRUE(storage->IsPersistent()) << log.Joined();
    ASSERT_FALSE(storage->MovedAsideTo().empty());
    storage->SaveFile().SetInt("Currency", 5);
  }
  // Counted after the store has closed, so a warning given while closing would show too. The same
  // count after the next Open proves that it added none.
  EXPECT_EQ(log.Lines().size(), 1u) << log.Joined();
  auto storage = Storage::Open(dir.path());
  EXPECT_EQ(storage->SaveFile().GetInt("Currency", 0), 5);
  EXPECT_EQ(log.Lines().size(), 1u) << log.Joined();
  const fs::path wal(file.string() + "-wal");
  // A log may rightly exist while the store is open; it just must not be the stale one.
  EXPECT_FALSE(fs::exists(wal) && ReadAll(wal) == staleLog);
}

TEST(StoreRecoveryCompanions, ASecondBreakageInTheSameSecondGetsItsOwnName) {
  ScratchDir dir;
  const fs::path file = dir / Storage::kFileName;
  LogCapture log;
  // The two files differ in their fill byte, so the comparison at the end can tell that the second
  // move did not replace the first. Should the clock tick between the two, the names differ anyway
  // and the test still holds.
  WriteAll(file, std::string(200, 'x'));
  { auto s = Storage::Open(dir.path()); }
  WriteAll(file, std::string(200, 'y'));
  { auto s = Storage::Open(dir.path()); }
  const auto moved = FilesStartingWith(dir.path(), "store.db.broken-");
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_NE(ReadAll(moved[0]), ReadAll(moved[1]));
  EXPECT_EQ(log.Lines().size(), 2u) << log.Joined();
}

// SQLite treats a zero-length file as an empty database, so there is nothing to rescue and nothing
// to warn about.
TEST(StoreRecoveryNoMove, AnEmptyFileBecomesAStoreSilently) {
  ScratchDir dir;
  const fs::path file = dir / Storage::kFileName;
  WriteAll(file, "");
  LogCapture log;
  auto storage = Storage::Open(dir.path());
  ASSERT_TRUE(storage->IsPersistent());
  EXPECT_TRUE(storage->MovedAsideTo().empty());
  EXPECT_TRUE(FilesStartingWith(dir.path(), "store.db.broken-").empty());
  EXPECT_TRUE(log.Lines().empty()) << log.Joined();
  storage->Preferences().SetInt("IsSoundEnabled", 0);
  EXPECT_EQ(storage->Preferences().GetInt("IsSoundEnabled", 1), 0);
}

TEST(StoreRecoveryNoMove, AnUnopenablePathRunsInMemoryWithOneWarning) {
  ScratchDir dir;
  WriteAll(dir / "occupied", "a file where the data directory should be");
  LogCapture log;
  // The path given as the directory is a plain file, so no store file can be created below it.
  auto storage = Storage::Open(dir / "occupied");
  EXPECT_FALSE(storage->IsPersistent());
  ASSERT_EQ(log.Lines().size(), 1u) << log.Joined();
  EXPECT_NE(log.Lines()[0].find("in memory"), std::string::npos) << log.Lines()[0];
  EXPECT_EQ(ReadAll(dir / "occupied"), "a file where the data directory should be");
  // Still a working store for this run.
  storage->SaveFile().SetInt("Currency", 3);
  EXPECT_EQ(storage->SaveFile().GetInt("Currency", 0), 3);
}

TEST(StoreRecoveryNoMove, AFileLockedByAnotherProgramIsLeftAlone) {
  ScratchDir dir;
  const fs::path file = dir / Storage::kFileName;
  {
    // Closed again before the lock is taken; the value 77 is what must still be there at the end.
    auto storage = Storage::Open(dir.path());
    storage->SaveFile().SetInt("Currency", 77);
  }
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  // An exclusive lock blocks even readers in write-ahead-log mode.
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
            SQLITE_OK);
  {
    LogCapture log;
    auto storage = Storage::Open(dir.path());
    EXPECT_FALSE(storage->IsPersistent());
    EXPECT_EQ(log.Lines().size(), 1u) << log.Joined();
    EXPECT_TRUE(FilesStartingWith(dir.path(), "store.db.broken-").empty());
  }
  // In exclusive locking mode the lock outlasts the COMMIT, so it takes the close after it to let
  // the next Open in.
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  auto storage = Storage::Open(dir.path());
  EXPECT_TRUE(storage->IsPersistent());
  EXPECT_EQ(storage->SaveFile().GetInt("Currency", 0), 77);
}

}  // namespace
