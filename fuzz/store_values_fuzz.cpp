// The store's typed and list values. The input is a script of operations on the two tables of a
// fresh store (in memory; the file store runs the same statements): typed writes whose read-back
// must give the value written (and nothing for any other kind), list writes through the
// save-file store, lists of any text and rows of any SQLite type and kind written straight into
// the table as an edited or damaged store file would hold them, reads of every kind of every
// key, and deletes. A write the store refuses must say so in the log, naming the key.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "storage/key_value_table.h"
#include "storage/save_file_store.h"
#include "storage/sqlite.h"
#include "storage/store_schema.h"

namespace {

using engine::KeyValueTable;
using fuzz::Require;

// nlohmann-json refuses strings that are not UTF-8.
bool IsUtf8(const std::string& s) {
  try {
    (void)nlohmann::json(s).dump();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

// Reads every kind under `key`; whatever the row holds, each read answers or declines.
void ReadEveryKind(const KeyValueTable& table, const engine::SaveFileStore& save, const std::string& key) {
  (void)table.GetInt(key);
  if (auto f = table.GetFloat(key)) Require(!std::isnan(*f), "a float read back as NaN");
  if (auto b = table.GetBool(key)) (void)*b;
  (void)table.GetList(key);
  (void)table.Has(key);
  (void)save.GetList<int32_t>(key);
  (void)save.GetList<uint8_t>(key);
  (void)save.GetList<float>(key);
  (void)save.GetList<bool>(key);
  (void)save.GetList<std::string>(key);
  (void)save.GetList<std::vector<int32_t>>(key);
  (void)save.GetList<std::map<std::string, float>>(key);
}

void CheckRefusalLogged(const std::string& key) {
  const std::string quoted = "\"" + key.substr(0, 80);
  Require(fuzz::CapturedLog::Get().Contains("storage: list " + quoted),
          "a list the store refused was not named in a warning");
}

// A row as an edited or damaged file could hold it: any kind text, a value of any SQLite type.
void RawRow(engine::sqlite::Database& db, const char* table, const std::string& key, FuzzedDataProvider& in) {
  static const char* const kKinds[] = {"int", "float", "bool", "list", "text", ""};
  const std::string kind = in.PickValueInArray(kKinds);
  const std::string sql = std::string("INSERT OR REPLACE INTO ") + table + " (key, kind, value) VALUES (?1, ?2, ?3)";
  sqlite3_stmt* s = nullptr;
  Require(sqlite3_prepare_v2(db.Handle(), sql.c_str(), -1, &s, nullptr) == SQLITE_OK, "cannot prepare a raw row");
  sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  sqlite3_bind_text64(s, 2, kind.data(), kind.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  const std::string bytes = in.ConsumeRandomLengthString(200);
  switch (in.ConsumeIntegralInRange(0, 4)) {
    case 0: sqlite3_bind_int64(s, 3, in.ConsumeIntegral<int64_t>()); break;
    case 1: sqlite3_bind_double(s, 3, in.ConsumeFloatingPoint<double>()); break;
    case 2: sqlite3_bind_text64(s, 3, bytes.data(), bytes.size(), SQLITE_TRANSIENT, SQLITE_UTF8); break;
    case 3: sqlite3_bind_blob64(s, 3, bytes.data(), bytes.size(), SQLITE_TRANSIENT); break;
    default: break;  // NULL
  }
  (void)sqlite3_step(s);  // a kind the table's CHECK refuses is refused here, as it would be in a file
  sqlite3_finalize(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::CapturedLog::Get().Clear();
  FuzzedDataProvider in(data, size);
  std::string error;
  auto db = engine::sqlite::Database::Open(":memory:", &error);
  Require(db && engine::store_schema::Create(*db, &error), "cannot make an in-memory store: " + error);
  KeyValueTable preference(*db, engine::store_schema::kPreferenceTable, "preference store");
  KeyValueTable saveTable(*db, engine::store_schema::kSaveFileTable, "save-file store");
  engine::SaveFileStore save(saveTable);

  std::vector<std::string> keys;
  for (int step = 0; step < 64 && in.remaining_bytes() > 0; ++step) {
    // Mostly keys seen before, so that writes, reads and deletes meet.
    if (keys.empty() || in.ConsumeIntegralInRange(0, 3) == 0) keys.push_back(in.ConsumeRandomLengthString(120));
    const std::string& key = keys[in.ConsumeIntegralInRange<size_t>(0, keys.size() - 1)];
    const bool onPreferences = in.ConsumeBool();
    KeyValueTable& table = onPreferences ? preference : saveTable;
    switch (in.ConsumeIntegralInRange(0, 9)) {
      case 0: {
        const int32_t v = in.ConsumeIntegral<int32_t>();
        table.PutInt(key, v);
        Require(table.GetInt(key) == v, "an int did not read back as written");
        Require(!table.GetFloat(key) && !table.GetBool(key) && !table.GetList(key), "an int read as another kind");
        break;
      }
      case 1: {
        const float v = in.ConsumeFloatingPoint<float>();
        table.PutFloat(key, v);
        const auto back = table.GetFloat(key);
        if (std::isnan(v)) {
          Require(!back, "a NaN read back as a value");
        } else {
          Require(back && *back == v, "a float did not read back as written");
        }
        Require(!table.GetInt(key), "a float read as an int");
        break;
      }
      case 2: {
        const bool v = in.ConsumeBool();
        const size_t warnings = fuzz::CapturedLog::Get().Lines().size();
        table.PutBool(key, v);
        if (onPreferences) {
          // The preference store keeps integers and floats only: its table refuses the row.
          Require(fuzz::CapturedLog::Get().Lines().size() > warnings, "a refused write was not logged");
        } else {
          Require(table.GetBool(key) == v, "a bool did not read back as written");
        }
        break;
      }
      case 3: {
        std::vector<std::string> list;
        for (int n = in.ConsumeIntegralInRange(0, 6); n > 0; --n) list.push_back(in.ConsumeRandomLengthString(40));
        bool encodable = true;
        for (const auto& s : list) encodable = encodable && IsUtf8(s);
        const auto before = save.GetList<std::string>(key, {"(before)"});
        save.SetList(key, list);
        if (encodable) {
          Require(save.GetList<std::string>(key) == list, "a list of strings did not read back as written");
        } else {
          CheckRefusalLogged(key);
          Require(save.GetList<std::string>(key, {"(before)"}) == before, "a refused list changed the store");
        }
        break;
      }
      case 4: {
        std::vector<float> list;
        for (int n = in.ConsumeIntegralInRange(0, 8); n > 0; --n) list.push_back(in.ConsumeFloatingPoint<float>());
        bool finite = true;
        for (float v : list) finite = finite && std::isfinite(v);
        save.SetList(key, list);
        if (finite) {
          Require(save.GetList<float>(key) == list, "a list of floats did not read back as written");
        } else {
          CheckRefusalLogged(key);
        }
        break;
      }
      case 5: {
        std::vector<int32_t> list;
        for (int n = in.ConsumeIntegralInRange(0, 8); n > 0; --n) list.push_back(in.ConsumeIntegral<int32_t>());
        save.SetList(key, list);
        Require(save.GetList<int32_t>(key) == list, "a list of ints did not read back as written");
        Require(save.GetList<std::string>(key, {"x"}) == std::vector<std::string>{"x"} || list.empty(),
                "a list of ints read as strings");
        break;
      }
      case 6:
        // Any text as a list, as an edited store could hold it.
        saveTable.PutList(key, in.ConsumeRandomLengthString(400));
        break;
      case 7: RawRow(*db, onPreferences ? "preference" : "save_file", key, in); break;
      case 8:
        table.Delete(key);
        Require(!table.Has(key), "a deleted key is still there");
        break;
      default: break;
    }
    ReadEveryKind(table, save, key);
  }
  return 0;
}
