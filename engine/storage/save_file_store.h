#pragma once
// The save-file key store: 32-bit integers, floats, bools and lists by string key, a default
// when a key is missing, and delete. Same guarantees as the preference store: durable on
// return, a wrong-kind value reads as the default, no failure reaches the caller.
//
// Lists are stored as one JSON array per key (nlohmann-json). An element type is serialisable
// when nlohmann-json can convert it both ways: numbers, bools, strings, nested vectors and maps,
// and records that define to_json/from_json (for example with NLOHMANN_DEFINE_TYPE_INTRUSIVE).
// Reading checks every element against the asked type (an integer list read as strings, or a
// float list read as ints, is the wrong kind and yields the default); a list that cannot be
// encoded (a string that is not UTF-8) is not stored and a warning is logged. Non-finite floats
// have no JSON form: a list holding one is refused the same way.
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/log.h"
#include "storage/key_value_table.h"
#include "storage/preference_store.h"

namespace engine {

namespace detail {

// Checks one decoded JSON element against the wanted C++ type and converts it.
template <class T>
bool DecodeListElement(const nlohmann::json& j, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    if (j.is_number_unsigned()) {
      const auto v = j.get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
      out = static_cast<T>(v);
      return true;
    }
    if (!j.is_number_integer()) return false;
    const auto v = j.get<int64_t>();
    if (v < static_cast<int64_t>(std::numeric_limits<T>::min())) return false;
    if (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(v);
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) return false;
    out = j.get<T>();
    return true;
  } else {
    try {
      out = j.get<T>();
      return true;
    } catch (const nlohmann::json::exception&) {
      return false;
    }
  }
}

}  // namespace detail

// Everything the preference store keeps (integers and floats, HasKey, DeleteKey), plus bools
// and lists.
class SaveFileStore : public PreferenceStore {
 public:
  explicit SaveFileStore(KeyValueTable& table) : PreferenceStore(table), table_(table) {}

  void SetBool(std::string_view key, bool value) { table_.PutBool(key, value); }
  bool GetBool(std::string_view key, bool defaultValue = false) const {
    return table_.GetBool(key).value_or(defaultValue);
  }

  // The whole list under one key, replacing what was there.
  template <class T>
  void SetList(std::string_view key, const std::vector<T>& list) {
    if constexpr (std::is_floating_point_v<T>) {
      for (T v : list) {
        if (!std::isfinite(v)) return Refuse(key, "it holds a number that is not finite");
      }
    }
    std::string text;
    try {
      text = nlohmann::json(list).dump();
    } catch (const nlohmann::json::exception& e) {
      return Refuse(key, e.what());
    }
    table_.PutList(key, text);
  }

  // The list under `key`; `defaultValue` (empty unless given) when the key is missing or holds
  // anything but a list of T.
  template <class T>
  std::vector<T> GetList(std::string_view key, std::vector<T> defaultValue = {}) const {
    const auto text = table_.GetList(key);
    if (!text) return defaultValue;
    nlohmann::json j;
    try {
      j = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    } catch (const nlohmann::json::exception&) {
      return defaultValue;  // an edited store can hold text the parser still refuses (1e999)
    }
    if (!j.is_array()) return defaultValue;
    std::vector<T> out;
    out.reserve(j.size());
    for (const auto& element : j) {
      T value{};
      if (!detail::DecodeListElement(element, value)) return defaultValue;
      out.push_back(std::move(value));
    }
    return out;
  }

 private:
  void Refuse(std::string_view key, const std::string& why) {
    Log::Warning("storage: list \"" + std::string(key.substr(0, 80)) + "\" not stored in the " +
                 table_.StoreName() + ": " + why);
  }

  KeyValueTable& table_;
};

}  // namespace engine
