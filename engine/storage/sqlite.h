#pragma once
// A thin RAII layer over the SQLite C API. Statements take every key and value as a bound
// parameter; the only SQL text this module ever runs is constant.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::sqlite {

class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // False when preparing failed; PrepareError() says why.
  bool Ok() const { return stmt_ != nullptr; }
  int PrepareError() const { return prepareError_; }

  // Parameters count from 1. A failed bind makes the next Step() return its error code.
  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, int64_t value);
  Statement& Bind(int index, double value);

  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  // Ready to run again, with no parameters bound.
  void Reset();

  int ColumnType(int column) const;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, ...
  int64_t ColumnInt(int column) const;
  double ColumnDouble(int column) const;
  std::string ColumnText(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int prepareError_ = 0;
  int bindError_ = 0;
};

// ReadWrite creates the file when missing; ReadOnly never writes (it still needs the write-ahead
// log's index file, or the right to create it); Immutable reads the main file as it is, which
// works in any folder but sees nothing a write-ahead log left uncheckpointed.
enum class OpenMode { ReadWrite, ReadOnly, Immutable };

class Database {
 public:
  // Opens the file; ":memory:" opens a private database in memory. Returns null with `error`
  // set when the file cannot be opened at all.
  static std::unique_ptr<Database> Open(const std::string& path, std::string* error,
                                        OpenMode mode = OpenMode::ReadWrite);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  sqlite3* Handle() const { return db_; }
  Statement Prepare(std::string_view sql) const { return Statement(db_, sql); }
  // Runs constant SQL that takes no parameters; returns the SQLite result code.
  int Exec(const char* sql);
  // The text of the connection's most recent error.
  std::string LastError() const;

 private:
  explicit Database(sqlite3* db) : db_(db) {}
  sqlite3* db_ = nullptr;
};

// "SQLITE_CORRUPT: database disk image is malformed" style text for a result code.
std::string DescribeResult(int code);

}  // namespace engine::sqlite
