// Values written to either store read back the same after the store is closed and reopened;
// missing, deleted and wrong-kind keys read as the caller's default.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "storage/storage.h"
#include "storage_test_support.h"

namespace {

using engine::Storage;
using storage_test::LogCapture;
using storage_test::ScratchDir;

// A list element of a class type. The macro writes the JSON conversions that SetList and GetList
// need, and a field left out of its argument list would be lost on the way through the store.
struct Upgrade {
  std::string name;
  int level = 0;
  float price = 0;
  bool operator==(const Upgrade&) const = default;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE(Upgrade, name, level, price)
};

// Runs raw SQL against the store file, as an outside program editing it would.
void RawExec(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The message is copied and both SQLite resources are released before the ASSERT, which would
  // otherwise return early and leave the file open.
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Everything is written in an inner scope that closes the store, then read through a second one,
// so the values must come from the file and not from memory.
TEST(StoreRoundTrip, EveryKindSurvivesReopening) {
  ScratchDir dir;
  const std::vector<int32_t> ints = {0, 1, -1, INT32_MIN, INT32_MAX};
  // Picked for the edges: negative zero, both ends of the range, the smallest subnormal and
  // infinity. 1e-38f is subnormal too, lying just under FLT_MIN, which is about 1.18e-38.
  const std::vector<float> floats = {0.0f, -0.0f, 0.1f, -2.5f, 1e-38f, FLT_MAX, -FLT_MAX,
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::infinity()};
  const std::vector<Upgrade> upgrades = {{"wheels", 2, 12.5f}, {"ÿ engine \"v8\"", 0, 0.1f}};
  const std::vector<std::vector<int>> nested = {{1, 2}, {}, {3}};
  {
    auto storage = Storage::Open(dir.path());
    ASSERT_TRUE(storage->IsPersistent());
    auto& prefs = storage->Preferences();
    auto& save = storage->SaveFile();
    for (size_t i = 0; i < ints.size(); ++i) {
      prefs.SetInt("int" + std::to_string(i), ints[i]);
      save.SetInt("int" + std::to_string(i), ints[i]);
    }
    for (size_t i = 0; i < floats.size(); ++i) {
      prefs.SetFloat("float" + std::to_string(i), floats[i]);
      save.SetFloat("float" + std::to_string(i), floats[i]);
    }
    save.SetBool("yes", true);
    save.SetBool("no", false);
    save.SetList("ints", ints);
    // Dropping the last element works only while infinity stays at the end of floats.
    save.SetList("floats", std::vector<float>(floats.begin(), floats.end() - 1));  // no infinity in JSON
    save.SetList("names", std::vector<std::string>{"a", "", "with 'quote'", "日本"});
    save.SetList("bools", std::vector<bool>{true, false, true});
    save.SetList("upgrades", upgrades);
    save.SetList("nested", nested);
    save.SetList("empty", std::vector<int>{});
    save.SetList("map", std::vector<std::map<std::string, int>>{{{"x", 1}}});
  }
  auto storage = Storage::Open(dir.path());
  auto& prefs = storage->Preferences();
  auto& save = storage->SaveFile();
  for (size_t i = 0; i < ints.size(); ++i) {
    // The default 7 occurs in neither ints nor floats, so a lost key cannot pass for a value that
    // was read.
    EXPECT_EQ(prefs.GetInt("int" + std::to_string(i), 7), ints[i]) << i;
    EXPECT_EQ(save.GetInt("int" + std::to_string(i), 7), ints[i]) << i;
  }
  for (size_t i = 0; i < floats.size(); ++i) {
    const float p = prefs.GetFloat("float" + std::to_string(i), 7);
    const float s = save.GetFloat("float" + std::to_string(i), 7);
    EXPECT_EQ(p, floats[i]) << i;
    // 0.0f and -0.0f compare equal, so a lost sign would slip past the check above.
    EXPECT_EQ(std::signbit(p), std::signbit(floats[i])) << i;
    EXPECT_EQ(s, floats[i]) << i;
  }
  // Each default is the opposite of the stored value, so falling back to it would fail.
  EXPECT_TRUE(save.GetBool("yes", false));
  EXPECT_FALSE(save.GetBool("no", true));
  EXPECT_EQ(save.GetList<int32_t>("ints"), ints);
  EXPECT_EQ(save.GetList<float>("floats"), std::vector<float>(floats.begin(), floats.end() - 1));
  EXPECT_EQ(save.GetList<std::string>("names"), (std::vector<std::string>{"a", "", "with 'quote'", "日本"}));
  EXPECT_EQ(save.GetList<bool>("bools"), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(save.GetList<Upgrade>("upgrades"), upgrades);
  EXPECT_EQ(save.GetList<std::vector<int>>("nested"), nested);
  EXPECT_TRUE(save.HasKey("empty"));
  // A stored empty list is a value, not a missing key: the default {9} must not come back.
  EXPECT_EQ(save.GetList<int>("empty", {9}), std::vector<int>{});
  // The extra parentheses keep the commas in the template and the braces from splitting the
  // macro's arguments.
  EXPECT_EQ((save.GetList<std::map<std::string, int>>("map")), (std::vector<std::map<std::string, int>>{{{"x", 1}}}));
}

TEST(StoreRoundTrip, MissingAndDeletedKeysReadAsTheDefault) {
  auto storage = Storage::OpenInMemory();
  auto& prefs = storage->Preferences();
  auto& save = storage->SaveFile();
  EXPECT_EQ(prefs.GetInt("Level", 1), 1);
  EXPECT_EQ(prefs.GetFloat("volume", 0.5f), 0.5f);
  EXPECT_EQ(save.GetInt("Currency", 0), 0);
  EXPECT_TRUE(save.GetBool("tutorial", true));
  EXPECT_EQ(save.GetList<int>("owned"), std::vector<int>{});
  // The same missing key gives whatever default the call passes; reading does not store it, as the
  // HasKey check after it shows.
  EXPECT_EQ(save.GetList<int>("owned", {4, 5}), (std::vector<int>{4, 5}));
  EXPECT_FALSE(save.HasKey("owned"));

  save.SetList("owned", std::vector<int>{1, 2});
  prefs.SetInt("Level", 3);
  save.SetBool("tutorial", false);
  ASSERT_TRUE(save.HasKey("owned"));
  save.DeleteKey("owned");
  save.DeleteKey("tutorial");
  prefs.DeleteKey("Level");
  prefs.DeleteKey("never-there");  // deleting a missing key is a no-op
  EXPECT_FALSE(save.HasKey("owned"));
  EXPECT_EQ(save.GetList<int>("owned"), std::vector<int>{});
  // The stored value was false, so true can only be the default and the key is really gone.
  EXPECT_TRUE(save.GetBool("tutorial", true));
  EXPECT_EQ(prefs.GetInt("Level", 1), 1);
}

TEST(StoreRoundTrip, TheTwoStoresKeepSeparateKeys) {
  auto storage = Storage::OpenInMemory();
  storage->Preferences().SetInt("Level", 5);
  EXPECT_EQ(storage->SaveFile().GetInt("Level", 1), 1);  // the preference value is not seen here
  storage->SaveFile().SetInt("Level", 2);
  EXPECT_EQ(storage->Preferences().GetInt("Level", 1), 5);
  // Both stores now hold the same key with different values, so deleting it in one must leave the
  // 5 in the other.
  storage->SaveFile().DeleteKey("Level");
  EXPECT_EQ(storage->Preferences().GetInt("Level", 1), 5);
}

TEST(StoreRoundTrip, ALaterWriteReplacesValueAndKind) {
  auto storage = Storage::OpenInMemory();
  auto& save = storage->SaveFile();
  save.SetInt("k", 4);
  save.SetInt("k", 9);
  EXPECT_EQ(save.GetInt("k", 0), 9);
  save.SetFloat("k", 1.5f);
  EXPECT_EQ(save.GetFloat("k", 0), 1.5f);
  // A key holds one value of one kind: after SetFloat neither the old 9 nor a converted 1 is
  // returned.
  EXPECT_EQ(save.GetInt("k", -1), -1);
}

// Reading neither converts between kinds nor narrows. Each value is stored under one kind and
// asked for as another, mostly with a default that no conversion could produce.
TEST(StoreRoundTrip, WrongKindReadsAsTheDefault) {
  auto storage = Storage::OpenInMemory();
  auto& prefs = storage->Preferences();
  auto& save = storage->SaveFile();
  prefs.SetFloat("pf", 2.0f);
  prefs.SetInt("pi", 2);
  save.SetInt("int", 1);
  save.SetFloat("float", 1.0f);
  save.SetBool("bool", true);
  save.SetList("list", std::vector<int>{1, 2});
  save.SetList("halves", std::vector<float>{1.5f});
  // Above INT32_MAX, which is 2147483647, but well within 64 bits, so the same stored list is
  // refused as int32_t and read as int64_t.
  save.SetList("big", std::vector<int64_t>{3000000000LL});
  save.SetList("negative", std::vector<int>{-1});
  // Built from raw JSON elements, since no list of one plain type could hold both a number and a
  // string.
  save.SetList("mixed", nlohmann::json::array({1, "two"}).get<std::vector<nlohmann::json>>());

  EXPECT_EQ(prefs.GetInt("pf", -7), -7);
  EXPECT_EQ(prefs.GetFloat("pi", -7.0f), -7.0f);
  EXPECT_EQ(save.GetInt("float", -7), -7);
  // A bool has a kind of its own: it is not read as the integer 1.
  EXPECT_EQ(save.GetInt("bool", -7), -7);
  EXPECT_EQ(save.GetInt("list", -7), -7);
  EXPECT_EQ(save.GetFloat("int", -7.0f), -7.0f);
  EXPECT_FALSE(save.GetBool("int", false));
  EXPECT_TRUE(save.GetBool("float", true));
  EXPECT_EQ(save.GetList<int>("int", {42}), std::vector<int>{42});
  // List elements are checked as well as the kind: numbers are turned neither into strings here
  // nor into bools below.
  EXPECT_EQ(save.GetList<std::string>("list", {"d"}), std::vector<std::string>{"d"});
  EXPECT_EQ(save.GetList<bool>("list", {true}), std::vector<bool>{true});
  EXPECT_EQ(save.GetList<int>("halves", {42}), std::vector<int>{42});  // no silent truncation
  EXPECT_EQ(save.GetList<float>("list"), (std::vector<float>{1.0f, 2.0f}));  // ints are exact floats
  EXPECT_EQ(save.GetList<int32_t>("big", {42}), std::vector<int32_t>{42});
  EXPECT_EQ(save.GetList<int64_t>("big"), std::vector<int64_t>{3000000000LL});
  // A plain cast would wrap -1 to 4294967295.
  EXPECT_EQ(save.GetList<uint32_t>("negative", {42}), std::vector<uint32_t>{42});
  // One unfit element rejects the whole list; the leading 1 is not returned by itself.
  EXPECT_EQ(save.GetList<int>("mixed", {42}), std::vector<int>{42});
  EXPECT_EQ(save.GetList<Upgrade>("list"), std::vector<Upgrade>{});
}

TEST(StoreRoundTrip, ValuesEditedFromOutsideReadAsTheDefault) {
  ScratchDir dir;
  const auto file = dir / Storage::kFileName;
  { auto storage = Storage::Open(dir.path()); }
  // The store was opened and closed once so that the tables exist. Each row gives key, kind and
  // value, with a valid kind beside a value that does not fit it: 9000000000 is too big for 32
  // bits, and 1e300 is beyond FLT_MAX, about 3.4e38.
  RawExec(file,
          "INSERT INTO save_file VALUES ('text-int', 'int', 'twelve'), ('huge-int', 'int', 9000000000),"
          " ('seven-bool', 'bool', 7), ('real-bool', 'bool', 1.0), ('bad-json', 'list', '[1, 2'),"
          " ('object', 'list', '{\"a\": 1}'), ('blob', 'list', x'00ff'), ('huge-float', 'float', 1e300),"
          " ('null-float', 'float', NULL), ('overflow', 'list', '[1e999]');"
          "INSERT INTO preference VALUES ('text-float', 'float', '1.5')");
  LogCapture log;
  auto storage = Storage::Open(dir.path());
  ASSERT_TRUE(storage->IsPersistent());
  auto& save = storage->SaveFile();
  EXPECT_EQ(save.GetInt("text-int", -1), -1);
  EXPECT_EQ(save.GetInt("huge-int", -1), -1);
  // Only 0 and 1 would make sense for a bool; were any nonzero number taken as true, 7 would read
  // as true here.
  EXPECT_FALSE(save.GetBool("seven-bool", false));
  EXPECT_TRUE(save.GetBool("real-bool", true));
  EXPECT_EQ(save.GetList<int>("bad-json", {3}), std::vector<int>{3});
  EXPECT_EQ(save.GetList<int>("object", {3}), std::vector<int>{3});
  EXPECT_EQ(save.GetList<int>("blob", {3}), std::vector<int>{3});
  EXPECT_EQ(save.GetList<float>("overflow", {3}), std::vector<float>{3});  // parses but overflows
  EXPECT_EQ(save.GetFloat("huge-float", -1.0f), -1.0f);
  EXPECT_EQ(save.GetFloat("null-float", -1.0f), -1.0f);
  // Text is not parsed as a number even when it looks like one.
  EXPECT_EQ(storage->Preferences().GetFloat("text-float", -1.0f), -1.0f);
  // Odd rows leave the schema alone, so the file is accepted, and falling back to a default is
  // silent.
  EXPECT_TRUE(log.Lines().empty()) << log.Joined();
}

TEST(StoreRoundTrip, KeysAndValuesAreDataNotSql) {
  ScratchDir dir;
  // The explicit length 10 counts the three letters, the NUL and the six letters after it; without
  // it the string would end at the NUL. The empty string is a valid key as well.
  const std::vector<std::string> keys = {
      "'; DROP TABLE save_file; --", "\"); DELETE FROM preference; --", "Robert'); --",
      "", std::string("nul\0inside", 10), std::string(5000, 'k'), "ключ", "%_*?",
  };
  {
    auto storage = Storage::Open(dir.path());
    for (size_t i = 0; i < keys.size(); ++i) {
      // Each key gets its own number in each store, for example 103 and 203 for the empty key at
      // index 3, so keys or stores that were mixed up would show in the readings.
      storage->SaveFile().SetInt(keys[i], static_cast<int>(i) + 100);
      storage->Preferences().SetInt(keys[i], static_cast<int>(i) + 200);
    }
    storage->SaveFile().SetList("evil", std::vector<std::string>{"'); DROP TABLE preference; --"});
  }
  LogCapture log;
  auto storage = Storage::Open(dir.path());
  ASSERT_TRUE(storage->IsPersistent());
  // Had a key or the list text run as SQL and dropped a table, this Open would have found a
  // changed schema.
  EXPECT_TRUE(storage->MovedAsideTo().empty());
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(storage->SaveFile().GetInt(keys[i], -1), static_cast<int>(i) + 100) << i;
    EXPECT_EQ(storage->Preferences().GetInt(keys[i], -1), static_cast<int>(i) + 200) << i;
  }
  EXPECT_EQ(storage->SaveFile().GetInt("nul", -1), -1);  // a key is not cut at a NUL byte
  EXPECT_EQ(storage->SaveFile().GetList<std::string>("evil"),
            std::vector<std::string>{"'); DROP TABLE preference; --"});
  EXPECT_TRUE(log.Lines().empty()) << log.Joined();
}

// SetList must encode the whole list before it replaces anything; a refusal costs one warning and
// leaves the key as it was.
TEST(StoreRoundTrip, AListThatCannotBeEncodedIsRefusedAndTheOldValueStays) {
  auto storage = Storage::OpenInMemory();
  auto& save = storage->SaveFile();
  save.SetList("names", std::vector<std::string>{"ok"});
  save.SetList("speeds", std::vector<float>{1.0f});
  LogCapture log;
  // The byte 0xff never occurs in UTF-8, so this string has no JSON form.
  save.SetList("names", std::vector<std::string>{"bad \xff utf-8"});
  // JSON has no way to write NaN or infinity. The good 1.0f in front does not save the list, which
  // is refused as a whole.
  save.SetList("speeds", std::vector<float>{1.0f, std::nanf("")});
  save.SetList("speeds", std::vector<double>{std::numeric_limits<double>::infinity()});
  ASSERT_EQ(log.Lines().size(), 3u) << log.Joined();
  EXPECT_NE(log.Lines()[0].find("\"names\""), std::string::npos) << log.Lines()[0];
  // These are the values from before the three refused writes.
  EXPECT_EQ(save.GetList<std::string>("names"), std::vector<std::string>{"ok"});
  EXPECT_EQ(save.GetList<float>("speeds"), std::vector<float>{1.0f});
}

TEST(StoreRoundTrip, ANotANumberFloatReadsAsTheDefault) {
  auto storage = Storage::OpenInMemory();
  // SQLite stores a bound NaN as NULL, and a null float reads as the default. NaN is unequal even
  // to itself, so the comparison below would fail if it did come back.
  storage->Preferences().SetFloat("f", std::nanf(""));
  EXPECT_EQ(storage->Preferences().GetFloat("f", 3.0f), 3.0f);
}

}  // namespace
