// The shipped levels played by the built-in player, headless, with one data folder: Level1's
// items and tanks earn money, Level2's pace counter turns it into a speed step that stays.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace {

std::string RunGame(const std::string& args) {
  std::string out;
  FILE* pipe = popen((std::string(SCRAPRUSH_EXE) + " " + args + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buffer;
  for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
  const int status = pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "\n(exit status " + std::to_string(status) + ")";
  return out;
}

int Count(const std::string& out, const std::string& prefix) {
  int n = 0;
  for (size_t at = out.find("\n" + prefix); at != std::string::npos; at = out.find("\n" + prefix, at + 1)) ++n;
  return n;
}

// A value of the save-file store, as text ("" when missing).
std::string Saved(const app_test::ScratchFolder& data, const std::string& key) {
  sqlite3* db = nullptr;
  std::string value;
  if (sqlite3_open((data.path() / "store.db").c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM save_file WHERE key = ?", -1, &q, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(q) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
    }
    sqlite3_finalize(q);
  }
  sqlite3_close(db);
  return value;
}

TEST(StacksRun, ItemsDeliveredPayAndTheMoneyBuysASpeedStepThatStays) {
  app_test::ScratchFolder data;
  const std::string common = "--headless --autoplay --trace --seed 6 --data-dir " + data.Path();
  // Long enough for the user to finish Level1 (at 41.4 s on this seed), short enough to end
  // before Level2 and its counter would follow in the same run.
  const std::string level1 = RunGame(common + " --level 1 --max-seconds 46");
  EXPECT_GE(Count(level1, "stack User "), 5) << level1;
  EXPECT_GE(Count(level1, "deliver User Tank"), 5) << level1;
  EXPECT_EQ(Count(level1, "pay User Tank"), Count(level1, "deliver User Tank"));
  const int money = std::stoi("0" + Saved(data, "Currency"));
  EXPECT_GE(money, 60) << "enough for the first step";

  const std::string level2 = RunGame(common + " --level 2 --max-seconds 12");
  EXPECT_NE(level2.find("\nupgrade 1 1/60\n"), std::string::npos) << level2;
  EXPECT_EQ(Count(level2, "upgrade-done 1"), 1) << level2;
  EXPECT_EQ(Saved(data, "PaceUpgradeLevel"), "1");

  // A restart: the step is still bought, and standing by the counter again buys nothing for free.
  const std::string again = RunGame(common + " --level 2 --max-seconds 8");
  EXPECT_EQ(Count(again, "upgrade-done"), 0) << again;
  EXPECT_EQ(Saved(data, "PaceUpgradeLevel"), "1");
  EXPECT_EQ(again.find("(exit status"), std::string::npos) << again;
}

}  // namespace
