#pragma once
// Printable member names of enumerations, for designer data ("ease": "OutBack") and for code
// that prints a value by its member name. Specialise EnumNames for an enumeration:
//
//   template <> struct engine::EnumNames<GameStates> {
//     static constexpr std::pair<GameStates, const char*> values[] = {
//         {GameStates::MENU, "MENU"}, {GameStates::GAME, "GAME"}};
//   };
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::values; };

template <NamedEnum E>
std::string_view EnumToString(E value) {
  for (const auto& [v, name] : EnumNames<E>::values) {
    if (v == value) return name;
  }
  return {};
}

template <NamedEnum E>
std::optional<E> EnumFromString(std::string_view name) {
  for (const auto& [v, n] : EnumNames<E>::values) {
    if (name == n) return v;
  }
  return std::nullopt;
}

template <NamedEnum E>
std::string EnumChoices() {
  std::string out;
  for (const auto& [v, n] : EnumNames<E>::values) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

}  // namespace engine
