#pragma once
// The preference store: 32-bit integers and floats by string key, for small settings such as
// "IsSoundEnabled". Every write is on disk when it returns; a missing key, or a key holding the
// other kind, reads as the caller's default. Reads and writes never fail towards the caller: a
// store that cannot read or write logs a warning and answers with the default.
#include <cstdint>
#include <string_view>

#include "storage/key_value_table.h"

namespace engine {

class PreferenceStore {
 public:
  explicit PreferenceStore(KeyValueTable& table) : table_(table) {}

  void SetInt(std::string_view key, int32_t value) { table_.PutInt(key, value); }
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const {
    return table_.GetInt(key).value_or(defaultValue);
  }
  // A NaN cannot be stored: it reads back as the default.
  void SetFloat(std::string_view key, float value) { table_.PutFloat(key, value); }
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const {
    return table_.GetFloat(key).value_or(defaultValue);
  }

  bool HasKey(std::string_view key) const { return table_.Has(key); }
  void DeleteKey(std::string_view key) { table_.Delete(key); }

 private:
  KeyValueTable& table_;
};

}  // namespace engine
