/*
 * Keeps typed values in one SQLite table through three prepared statements. Puts and deletes run
 * through Write, which counts the change and, when the file fails, lets the owner's handler move
 * the table to another connection before a single retry. The typed getters run through Lookup,
 * which compares the stored kind, and then check the column's type and, for numbers, its range. A
 * failed step is logged as a warning, while a value that does not fit just reads as missing.
 */
#include "storage/key_value_table.h"

#include <sqlite3.h>

#include <cfloat>
#include <cmath>

#include "core/log.h"

namespace engine {
namespace {

// Keys longer than this are shortened in log lines only.
constexpr size_t kLoggedKeyLength = 80;

std::string QuoteKey(std::string_view key) {
  std::string quoted(1, '"');
  quoted.append(key.substr(0, kLoggedKeyLength));
  if (key.size() > kLoggedKeyLength) quoted.append("...");
  quoted.push_back('"');
  return quoted;
}

// Resets a statement when the scope ends, so no read transaction stays open between calls.
struct ResetOnExit {
  sqlite::Statement& statement;
  ~ResetOnExit() { statement.Reset(); }
};

// Failures that say the file or its disk cannot take the write, whatever is written; a busy or
// locked file is another program's doing and passes.
bool IsFileFailure(int rc) {
  // The low byte is the primary result code, with detail in the bits above: SQLITE_IOERR_WRITE is
  // 778, and 778 & 0xff is 10, SQLITE_IOERR.
  switch (rc & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return true;
    default: return false;
  }
}

}  // namespace

// These names are stored in the kind column, so after renaming one, rows saved under the old name
// read as missing.
const char* StoredKindName(StoredKind kind) {
  switch (kind) {
    case StoredKind::Int: return "int";
    case StoredKind::Float: return "float";
    case StoredKind::Bool: return "bool";
    case StoredKind::List: return "list";
  }
  return "?";
}

KeyValueTable::KeyValueTable(sqlite::Database& db, const char* table, const char* storeName)
    : db_(&db), table_(table), storeName_(storeName) {
  Prepare();
}

void KeyValueTable::Prepare() {
  // SQL cannot take a table name as a bound parameter, so it is joined into the text; keys and
  // values are bound. The upsert needs a unique constraint on `key`.
  const std::string name(table_);
  put_ = db_->Prepare("INSERT INTO " + name + " (key, kind, value) VALUES (?1, ?2, ?3) " +
                      "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
  get_ = db_->Prepare("SELECT kind, value FROM " + name + " WHERE key = ?1");
  delete_ = db_->Prepare("DELETE FROM " + name + " WHERE key = ?1");
}

void KeyValueTable::MoveTo(sqlite::Database& db) {
  CountChange();  // what could not be copied over reads as missing from now on
  db_ = &db;
  Prepare();
}

// `statement` refers to the member put_ or delete_, so when the handler calls MoveTo, the same
// reference reaches the newly prepared statement. The handler runs at most once per write; a
// second failure is returned as it is.
template <class Bind>
int KeyValueTable::Write(sqlite::Statement& statement, const Bind& bind) {
  CountChange();
  bind(statement);
  int rc = statement.Step();
  statement.Reset();  // ends the failed statement before the owner reads the file
  if (rc != SQLITE_DONE && IsFileFailure(rc) && onWriteFailure_ && onWriteFailure_(rc)) {
    bind(statement);  // `statement` is now prepared on the new connection
    rc = statement.Step();
    statement.Reset();
  }
  return rc;
}

void KeyValueTable::Warn(const char* action, std::string_view key, const std::string& why) const {
  Log::Warning(std::string("storage: could not ") + action + " " + QuoteKey(key) + " in the " + storeName_ +
               ": " + why);
}

void KeyValueTable::Put(std::string_view key, StoredKind kind, int64_t integer, double real,
                        std::string_view text) {
  // Autocommit: with synchronous=FULL the value is on disk when the write returns.
  const int rc = Write(put_, [&](sqlite::Statement& put) {
    // Binds all three parameters on each call, because the statement made by a move starts with
    // none bound. Only the argument that belongs to `kind` is used.
    put.Bind(1, key).Bind(2, std::string_view(StoredKindName(kind)));
    switch (kind) {
      case StoredKind::Int:
      case StoredKind::Bool: put.Bind(3, integer); break;
      case StoredKind::Float: put.Bind(3, real); break;
      case StoredKind::List: put.Bind(3, text); break;
    }
  });
  if (rc != SQLITE_DONE) Warn("write", key, rc == SQLITE_MISUSE ? db_->LastError() : sqlite::DescribeResult(rc));
}

void KeyValueTable::PutInt(std::string_view key, int32_t value) { Put(key, StoredKind::Int, value, 0, {}); }
void KeyValueTable::PutFloat(std::string_view key, float value) { Put(key, StoredKind::Float, 0, value, {}); }
void KeyValueTable::PutBool(std::string_view key, bool value) { Put(key, StoredKind::Bool, value ? 1 : 0, 0, {}); }
void KeyValueTable::PutList(std::string_view key, std::string_view json) { Put(key, StoredKind::List, 0, 0, json); }

// Leaves the statement on its row for the caller to read column 1, so a caller must hold a
// ResetOnExit. Another kind under the key gives false with no warning.
bool KeyValueTable::Lookup(std::string_view key, StoredKind kind) const {
  get_.Bind(1, key);
  const int rc = get_.Step();
  if (rc == SQLITE_DONE) return false;
  if (rc != SQLITE_ROW) {
    Warn("read", key, sqlite::DescribeResult(rc));
    return false;
  }
  return get_.ColumnText(0) == StoredKindName(kind);
}

std::optional<int32_t> KeyValueTable::GetInt(std::string_view key) const {
  ResetOnExit reset{get_};
  if (!Lookup(key, StoredKind::Int) || get_.ColumnType(1) != SQLITE_INTEGER) return std::nullopt;
  const int64_t v = get_.ColumnInt(1);
  // A stored 3000000000 reads as missing instead of being cut down to another number.
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(v);
}

std::optional<float> KeyValueTable::GetFloat(std::string_view key) const {
  ResetOnExit reset{get_};
  if (!Lookup(key, StoredKind::Float) || get_.ColumnType(1) != SQLITE_FLOAT) return std::nullopt;
  const double v = get_.ColumnDouble(1);
  // Converting a finite double beyond the float range is undefined, so 1e300 reads as missing.
  // Infinities pass, since a float can hold them.
  if (std::isfinite(v) && std::fabs(v) > FLT_MAX) return std::nullopt;  // not a float that was written
  return static_cast<float>(v);
}

std::optional<bool> KeyValueTable::GetBool(std::string_view key) const {
  ResetOnExit reset{get_};
  if (!Lookup(key, StoredKind::Bool) || get_.ColumnType(1) != SQLITE_INTEGER) return std::nullopt;
  const int64_t v = get_.ColumnInt(1);
  if (v != 0 && v != 1) return std::nullopt;
  return v == 1;
}

std::optional<std::string> KeyValueTable::GetList(std::string_view key) const {
  ResetOnExit reset{get_};
  if (!Lookup(key, StoredKind::List) || get_.ColumnType(1) != SQLITE_TEXT) return std::nullopt;
  // The text is copied into the result before `reset` is destroyed and the row goes away.
  return get_.ColumnText(1);
}

// Looks at no kind, so it can be true for a key whose GetInt is empty.
bool KeyValueTable::Has(std::string_view key) const {
  ResetOnExit reset{get_};
  get_.Bind(1, key);
  const int rc = get_.Step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Warn("read", key, sqlite::DescribeResult(rc));
  return rc == SQLITE_ROW;
}

// Deleting a missing key also ends in SQLITE_DONE: no warning, but it still counts as a change.
void KeyValueTable::Delete(std::string_view key) {
  const int rc = Write(delete_, [&](sqlite::Statement& del) { del.Bind(1, key); });
  if (rc != SQLITE_DONE) Warn("delete", key, sqlite::DescribeResult(rc));
}

}  // namespace engine
