#pragma once
// What the world knows of a component type: its name, how to make one, which frame-loop moments
// it uses and its designer fields. TypeOf<T>() builds it once from T itself; TypeRegistry maps
// names in designer data to types.
#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "core/component.h"
#include "core/fields.h"

namespace engine {

enum MomentBits : uint32_t {
  kMomentUpdate = 1u << 0,
  kMomentPhysicsStep = 1u << 1,
  kMomentAfterUpdate = 1u << 2,
};
constexpr int kMomentListCount = 3;
// Not a frame-loop list: the physics world hands trigger stays (every step of every overlap)
// only to components of types that handle them.
constexpr uint32_t kMomentTriggerStay = 1u << 3;

// A rule of designer data broken by a loaded component ("count must be at least 1").
struct FieldIssue {
  std::string field;
  std::string message;
};

struct ComponentType {
  std::string name;
  Component* (*create)() = nullptr;  // constructs and applies the declared defaults
  uint32_t moments = 0;
  const FieldListBase* fields = nullptr;
  // Checks the rules of the type's designer data after loading; declared by the type as
  // `void ValidateFields(std::vector<FieldIssue>& issues) const`.
  void (*validate)(const Component&, std::vector<FieldIssue>&) = nullptr;
  // Those rules in words, for the designers' field reference ("field", "must be at least 1"); a
  // type with ValidateFields declares `static void DescribeFieldRules(std::vector<FieldIssue>&)`.
  void (*describeRules)(std::vector<FieldIssue>&) = nullptr;
};

// The simple (unqualified) name of a C++ type, "Players::UserPlayer" -> "UserPlayer".
std::string SimpleTypeName(const std::type_info& info);

template <class T>
std::string TypeNameOf() {
  if constexpr (requires { T::kTypeName; }) {
    return T::kTypeName;
  } else {
    return SimpleTypeName(typeid(T));
  }
}

namespace detail {
// A type uses a moment when it (or a base below Component) declares the handler itself.
template <class T>
constexpr uint32_t MomentsOf() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnUpdate), decltype(&Component::OnUpdate)>) m |= kMomentUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), decltype(&Component::OnPhysicsStep)>)
    m |= kMomentPhysicsStep;
  if constexpr (!std::is_same_v<decltype(&T::OnAfterUpdate), decltype(&Component::OnAfterUpdate)>)
    m |= kMomentAfterUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), decltype(&Component::OnTriggerStay)>)
    m |= kMomentTriggerStay;
  return m;
}
}  // namespace detail

template <class T>
const ComponentType& TypeOf() {
  static_assert(std::is_base_of_v<Component, T>);
  static const ComponentType type = [] {
    ComponentType t;
    t.name = TypeNameOf<T>();
    t.fields = &FieldsOf<T>();
    t.moments = detail::MomentsOf<T>();
    if constexpr (requires(const T& c, std::vector<FieldIssue>& v) { c.ValidateFields(v); }) {
      t.validate = [](const Component& c, std::vector<FieldIssue>& issues) {
        static_cast<const T&>(c).ValidateFields(issues);
      };
    }
    if constexpr (requires(std::vector<FieldIssue>& v) { T::DescribeFieldRules(v); }) {
      t.describeRules = [](std::vector<FieldIssue>& rules) { T::DescribeFieldRules(rules); };
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      t.create = []() -> Component* {
        T* c = new T();
        FieldsOf<T>().ApplyDefaults(c);
        return c;
      };
    }
    return t;
  }();
  return type;
}

// Names in designer data -> component types. Filled at start-up by each module's Register...
// function; a name registered twice keeps the first type.
class TypeRegistry {
 public:
  static TypeRegistry& Global();

  template <class T>
  void Register() {
    Add(TypeOf<T>());
  }
  void Add(const ComponentType& type);
  const ComponentType* Find(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, const ComponentType*, std::less<>> types_;
};

}  // namespace engine
