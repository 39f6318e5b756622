/*
 * Gives each SQLite connection and prepared statement one owner and reports failure through result
 * codes and error text. A statement remembers a failed prepare or the first failed bind and
 * returns it from Step(), so a caller can chain binds and check once. To run a statement again,
 * Reset() must come before the new binds. Column reads belong between a Step() that returned
 * SQLITE_ROW and the next Step() or Reset().
 */
#include "storage/sqlite.h"

#include <sqlite3.h>

#include <cctype>
#include <utility>

namespace engine::sqlite {

Statement::Statement(sqlite3* db, std::string_view sql) {
  prepareError_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  if (prepareError_ != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Statement(Statement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)),
      prepareError_(other.prepareError_),
      bindError_(other.bindError_) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    // The statement held until now is finalised first, or it would leak; the check above keeps a
    // self-move from finalising the one it keeps.
    sqlite3_finalize(stmt_);
    stmt_ = std::exchange(other.stmt_, nullptr);
    prepareError_ = other.prepareError_;
    bindError_ = other.bindError_;
  }
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  if (!stmt_) return *this;
  // SQLITE_TRANSIENT: SQLite copies the bytes, so the view may die before Step().
  const int rc = sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (rc != SQLITE_OK && bindError_ == SQLITE_OK) bindError_ = rc;
  return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
  if (!stmt_) return *this;
  const int rc = sqlite3_bind_int64(stmt_, index, value);
  if (rc != SQLITE_OK && bindError_ == SQLITE_OK) bindError_ = rc;
  return *this;
}

Statement& Statement::Bind(int index, double value) {
  if (!stmt_) return *this;
  const int rc = sqlite3_bind_double(stmt_, index, value);
  if (rc != SQLITE_OK && bindError_ == SQLITE_OK) bindError_ = rc;
  return *this;
}

int Statement::Step() {
  // Even without a prepare error there is no statement when this object is empty or moved from, or
  // when the SQL held nothing to run.
  if (!stmt_) return prepareError_ != SQLITE_OK ? prepareError_ : SQLITE_MISUSE;
  if (bindError_ != SQLITE_OK) return bindError_;
  return sqlite3_step(stmt_);
}

void Statement::Reset() {
  if (!stmt_) return;
  sqlite3_reset(stmt_);
  // sqlite3_reset() keeps the bindings, so they are cleared separately; a parameter left unbound
  // then reads as NULL.
  sqlite3_clear_bindings(stmt_);
  bindError_ = SQLITE_OK;
}

int Statement::ColumnType(int column) const { return stmt_ ? sqlite3_column_type(stmt_, column) : SQLITE_NULL; }
int64_t Statement::ColumnInt(int column) const { return stmt_ ? sqlite3_column_int64(stmt_, column) : 0; }
double Statement::ColumnDouble(int column) const { return stmt_ ? sqlite3_column_double(stmt_, column) : 0.0; }

std::string Statement::ColumnText(int column) const {
  if (!stmt_) return {};
  // The text must be fetched before its size: fetching may convert the value, and the size then
  // counts the converted bytes.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  const int size = sqlite3_column_bytes(stmt_, column);
  return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

namespace {

// "file:" and the path with every byte a URI could take for syntax escaped.
std::string ImmutableUri(const std::string& path) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
      uri.push_back(static_cast<char>(c));
    } else {
      uri.push_back('%');
      // High half first: a space, 0x20, becomes %20 and '?', 0x3F, becomes %3F.
      uri.push_back(kHex[c >> 4]);
      uri.push_back(kHex[c & 15]);
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

std::unique_ptr<Database> Database::Open(const std::string& path, std::string* error, OpenMode mode) {
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_NOMUTEX;
  std::string name = path;
  switch (mode) {
    case OpenMode::ReadWrite: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    case OpenMode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case OpenMode::Immutable:
      flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
      name = ImmutableUri(path);
      break;
  }
  const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open can still hand back a connection, which holds the message and must be closed;
    // it is null when memory ran out.
    if (error) *error = db ? sqlite3_errmsg(db) : DescribeResult(rc);
    sqlite3_close(db);
    return nullptr;
  }
  // Error codes now carry detail above the low byte, so comparing one with a primary code needs rc
  // & 0xff first.
  sqlite3_extended_result_codes(db, 1);
  return std::unique_ptr<Database>(new Database(db));
}

Database::~Database() {
  // Statements are owned by the stores and finalised before the connection goes.
  sqlite3_close_v2(db_);
}

int Database::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

std::string Database::LastError() const { return sqlite3_errmsg(db_); }

std::string DescribeResult(int code) { return sqlite3_errstr(code); }

}  // namespace engine::sqlite
