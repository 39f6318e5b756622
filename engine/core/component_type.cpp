/*
 * Derives the short names that designer data uses from C++ type information, and keeps the table
 * from those names to type records. The table stores pointers, so a record given to Add must stay
 * alive as long as it can be looked up, as the statics inside TypeOf do.
 */
#include "core/component_type.h"

namespace engine {

std::string SimpleTypeName(const std::type_info& info) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : info.name();
  // The demangled buffer comes from malloc; on failure it is null, which free accepts.
  std::free(demangled);
  // Drop template arguments' namespaces only from the outer name: "a::b::Pool<x::Y>" -> "Pool<x::Y>".
  const size_t angle = name.find('<');
  const size_t cut = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
  return cut == std::string::npos ? name : name.substr(cut + 2);
}

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::Add(const ComponentType& type) { types_.emplace(type.name, &type); }

const ComponentType* TypeRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, type] : types_) out.push_back(name);
  return out;
}

}  // namespace engine
