#pragma once
// One table of typed values by string key: the common ground of the preference store and the
// save-file key store. Each row keeps its kind next to its value, so a read of the wrong kind
// (an int read as a float, a bool as an int) is told apart from a missing key only by the
// caller's default, never by a crash or a silent conversion.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "storage/sqlite.h"

namespace engine {

enum class StoredKind { Int, Float, Bool, List };

const char* StoredKindName(StoredKind kind);

class KeyValueTable {
 public:
  // `table` and `storeName` are constants of this module, never outside input.
  KeyValueTable(sqlite::Database& db, const char* table, const char* storeName);

  void PutInt(std::string_view key, int32_t value);
  void PutFloat(std::string_view key, float value);
  void PutBool(std::string_view key, bool value);
  void PutList(std::string_view key, std::string_view json);

  // Empty when the key is missing, holds another kind, or its value does not fit the kind.
  std::optional<int32_t> GetInt(std::string_view key) const;
  std::optional<float> GetFloat(std::string_view key) const;
  std::optional<bool> GetBool(std::string_view key) const;
  std::optional<std::string> GetList(std::string_view key) const;

  bool Has(std::string_view key) const;
  void Delete(std::string_view key);

  const char* StoreName() const { return storeName_; }

  // Grows with every write tried on any table of this process, every move of a table to another
  // connection and every change of the current storage (Storage::SetCurrent). A value read
  // while it stood at N still holds while it is N, so a value read every frame can be kept
  // instead (this process is the store file's only writer).
  static uint64_t ChangeCount() { return changeCount_.load(std::memory_order_relaxed); }
  static void CountChange() { changeCount_.fetch_add(1, std::memory_order_relaxed); }

  // Called when a write fails for a reason of the file or its disk (full, read-only, I/O
  // error), not of the value: returns true when it has moved the table to another connection
  // (MoveTo), where the write is tried once more. Without it, or on false, the write is lost
  // with a warning.
  using WriteFailure = std::function<bool(int resultCode)>;
  void OnWriteFailure(WriteFailure handler) { onWriteFailure_ = std::move(handler); }
  // Prepares the table's statements on `db`, which holds the same tables.
  void MoveTo(sqlite::Database& db);

 private:
  void Prepare();
  // Runs a bound write statement; on a failure of the file, lets the owner move the table and
  // binds and runs it once more there. Returns the last result code.
  // `bind` is called as bind(statement); a template, so binding a write makes no heap block.
  template <class Bind>
  int Write(sqlite::Statement& statement, const Bind& bind);
  void Put(std::string_view key, StoredKind kind, int64_t integer, double real, std::string_view text);
  // Steps the lookup for `key`; true with the row current when the key exists with `kind`.
  bool Lookup(std::string_view key, StoredKind kind) const;
  void Warn(const char* action, std::string_view key, const std::string& why) const;

  sqlite::Database* db_;
  const char* table_;
  const char* storeName_;
  WriteFailure onWriteFailure_;
  sqlite::Statement put_;
  mutable sqlite::Statement get_;
  sqlite::Statement delete_;
  static inline std::atomic<uint64_t> changeCount_{0};
};

}  // namespace engine
