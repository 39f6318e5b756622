/*
 * Decides whether an SQLite file is a store of this game, sets up its connection, creates the
 * tables and copies rows between databases. Inspect() compares the header's two numbers and the
 * exact schema with the constants that Create() writes, so the two must change together. The
 * opening code calls PrepareConnection() first, so that later steps wait for locks, and changes
 * journal mode or tables only once Inspect() has found the file empty or ours.
 */
#include "storage/store_schema.h"

#include <sqlite3.h>

#include <cstdio>
#include <vector>

namespace engine::store_schema {
namespace {

constexpr int kApplicationId = 0x53435231;  // "SCR1"
// Inspect() accepts this version alone: with 2 here, a file stamped 1 would be Foreign, and the
// opening code would move it aside and start afresh.
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 3000;

struct SchemaObject {
  std::string type, name, sql;
  bool operator==(const SchemaObject&) const = default;
};

// SQLite keeps the CREATE text as given, so the check compares these strings exactly.
const std::vector<SchemaObject>& ExpectedObjects() {
  // Entries must stay in name order, because Inspect() lists the schema by name and compares the
  // two lists position by position.
  static const std::vector<SchemaObject> objects = {
      {"table", kPreferenceTable,
       "CREATE TABLE preference (key TEXT PRIMARY KEY NOT NULL, "
       "kind TEXT NOT NULL CHECK (kind IN ('int', 'float')), value ANY) STRICT, WITHOUT ROWID"},
      {"table", kSaveFileTable,
       "CREATE TABLE save_file (key TEXT PRIMARY KEY NOT NULL, "
       "kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'bool', 'list')), value ANY) STRICT, WITHOUT ROWID"},
  };
  return objects;
}

bool IsContentError(int rc) {
  // The low byte is the primary code: SQLITE_CORRUPT_VTAB, 267, gives 11, SQLITE_CORRUPT.
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Inspection Failed(int rc, const std::string& what) {
  Inspection result;
  // The difference decides the file's fate: a Corrupt file is renamed, while an Unreadable one,
  // such as a locked file, stays where it is.
  result.state = IsContentError(rc) ? FileState::Corrupt : FileState::Unreadable;
  result.detail = what + ": " + sqlite::DescribeResult(rc);
  return result;
}

// Reads the single integer a header pragma returns.
bool ReadPragma(sqlite::Database& db, const char* sql, int64_t& out, int& rc) {
  sqlite::Statement s = db.Prepare(sql);
  rc = s.Step();
  if (rc != SQLITE_ROW) {
    if (!s.Ok()) rc = s.PrepareError();
    return false;
  }
  out = s.ColumnInt(0);
  return true;
}

std::string Hex(int64_t v) {
  char buffer[32];
  // The mask keeps a negative 32-bit id to eight digits: -1 prints as 0xffffffff.
  std::snprintf(buffer, sizeof buffer, "0x%08llx", static_cast<unsigned long long>(v & 0xffffffff));
  return buffer;
}

}  // namespace

bool PrepareConnection(sqlite::Database& db, std::string* error) {
  const int rc = sqlite3_busy_timeout(db.Handle(), kBusyTimeoutMs);
  if (rc != SQLITE_OK && error) *error = "setting the busy timeout: " + sqlite::DescribeResult(rc);
  return rc == SQLITE_OK;
}

bool MakeDurable(sqlite::Database& db, std::string* error) {
  // Both settings belong to the connection, not the file, so each open has to apply them again.
  for (const char* sql : {"PRAGMA synchronous = FULL", "PRAGMA trusted_schema = OFF"}) {
    const int rc = db.Exec(sql);
    if (rc != SQLITE_OK) {
      if (error) *error = std::string(sql) + ": " + db.LastError();
      return false;
    }
  }
  return true;
}

bool UseWriteAheadLog(sqlite::Database& db, std::string* error) {
  sqlite::Statement s = db.Prepare("PRAGMA journal_mode = WAL");
  const int rc = s.Step();
  // SQLite can answer with the mode still in use instead of an error, so the text is checked too;
  // an in-memory database answers "memory".
  if (rc != SQLITE_ROW || s.ColumnText(0) != "wal") {
    if (error) *error = "switching to the write-ahead log: " + (rc == SQLITE_ROW ? s.ColumnText(0) : db.LastError());
    return false;
  }
  return true;
}

Inspection Inspect(sqlite::Database& db) {
  int rc = SQLITE_OK;
  int64_t applicationId = 0, version = 0;
  // Opening does not yet read the file, so one that is not a database is first noticed here.
  if (!ReadPragma(db, "PRAGMA application_id", applicationId, rc)) return Failed(rc, "reading the header");
  if (!ReadPragma(db, "PRAGMA user_version", version, rc)) return Failed(rc, "reading the header");

  {
    sqlite::Statement check = db.Prepare("PRAGMA quick_check");
    rc = check.Step();
    if (rc != SQLITE_ROW) return Failed(check.Ok() ? rc : check.PrepareError(), "checking the file");
    std::string first = check.ColumnText(0);
    if (first != "ok") {
      // The first line may only name the schema ("*** in database main ***"); report the finding.
      if (first.rfind("***", 0) == 0) {
        const size_t newline = first.find('\n');
        // For example, "*** in database main ***" followed by a line "Page 5 is never used" leaves
        // only the second line.
        first = newline == std::string::npos ? first : first.substr(newline + 1);
      }
      first = first.substr(0, first.find('\n'));
      return {FileState::Corrupt, "integrity check failed: " + first};
    }
  }

  std::vector<SchemaObject> objects;
  sqlite::Statement list = db.Prepare(
      "SELECT type, name, coalesce(sql, '') FROM sqlite_schema WHERE substr(name, 1, 7) <> 'sqlite_' ORDER BY name");
  while ((rc = list.Step()) == SQLITE_ROW) objects.push_back({list.ColumnText(0), list.ColumnText(1), list.ColumnText(2)});
  if (rc != SQLITE_DONE) return Failed(list.Ok() ? rc : list.PrepareError(), "reading the schema");

  // All three must hold: a file without tables that carries another application id is Foreign, not
  // Empty.
  if (objects.empty() && applicationId == 0 && version == 0) return {FileState::Empty, {}};
  if (applicationId != kApplicationId) {
    return {FileState::Foreign, "application id " + Hex(applicationId) + " is not this game's " + Hex(kApplicationId)};
  }
  if (version != kSchemaVersion) {
    return {FileState::Foreign, "schema version " + std::to_string(version) + ", expected " +
                                    std::to_string(kSchemaVersion)};
  }
  if (objects != ExpectedObjects()) return {FileState::Foreign, "its tables are not the store's tables"};
  return {FileState::Ours, {}};
}

bool Create(sqlite::Database& db, std::string* error) {
  auto fail = [&](const char* step) {
    if (error) *error = std::string(step) + ": " + db.LastError();
    // Rolling back comes after reading the error, which it could replace; if BEGIN itself failed,
    // there is nothing to undo and the result is ignored.
    db.Exec("ROLLBACK");
    return false;
  };
  // IMMEDIATE takes the write lock at once, so two processes creating the store wait for each
  // other here instead of colliding halfway.
  if (db.Exec("BEGIN IMMEDIATE") != SQLITE_OK) return fail("starting the transaction");
  for (const SchemaObject& object : ExpectedObjects()) {
    if (db.Exec(object.sql.c_str()) != SQLITE_OK) return fail("creating a table");
  }
  // Header pragmas take no parameters; both values are constants of this file.
  const std::string stamp = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                            "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
  // The stamp shares the tables' transaction, so no reader can meet tables without their ids,
  // which Inspect() would call Foreign.
  if (db.Exec(stamp.c_str()) != SQLITE_OK) return fail("stamping the header");
  if (db.Exec("COMMIT") != SQLITE_OK) return fail("committing");
  return true;
}

// Both tables must already exist in the target. Copying stops at the first error that is not a
// refused row, and rows copied before it stay there, since no transaction spans the copy.
bool CopyRows(sqlite::Database& from, sqlite::Database& to, std::string* error) {
  for (const char* table : {kPreferenceTable, kSaveFileTable}) {
    const std::string name(table);
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    int rc = sqlite3_prepare_v2(from.Handle(), ("SELECT key, kind, value FROM " + name).c_str(), -1, &read, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_prepare_v2(to.Handle(), ("INSERT INTO " + name + " (key, kind, value) VALUES (?1, ?2, ?3)").c_str(),
                              -1, &write, nullptr);
    }
    // Reading ends the loop with SQLITE_DONE; a failed prepare or insert ends it with its own
    // code, so only SQLITE_DONE below means the table was copied through.
    while (rc == SQLITE_OK && (rc = sqlite3_step(read)) == SQLITE_ROW) {
      // Each value keeps its own SQLite type, so a row reads back exactly as it did from the file.
      for (int column = 0; column < 3; ++column) sqlite3_bind_value(write, column + 1, sqlite3_column_value(read, column));
      // A failed CHECK gives the extended code 275, whose low byte is 19, SQLITE_CONSTRAINT, so
      // the loop goes on to the next row.
      rc = sqlite3_step(write);
      // A row the table's rules refuse (an edited file) could never be read: it is left behind.
      rc = (rc == SQLITE_DONE || (rc & 0xff) == SQLITE_CONSTRAINT) ? SQLITE_OK : rc;
      sqlite3_reset(write);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    if (rc != SQLITE_DONE) {
      if (error) *error = "copying the " + name + " table: " + sqlite::DescribeResult(rc);
      return false;
    }
  }
  return true;
}

}  // namespace engine::store_schema
