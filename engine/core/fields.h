#pragma once
// Designer fields: each component type, record and data asset declares its fields once,
//
//   static void DeclareFields(FieldList<Spinner>& f) {
//     f.Add("speed", &Spinner::speed, 90.0f);   // name, member, default
//     f.Add("target", &Spinner::target);        // default: the member's initialiser
//   }
//
// and that declaration drives loading from JSON (with validation), copying into clones
// (references inside a cloned subtree are redirected into the clone), writing back to JSON,
// and the inspector. A base class with fields declares them in a template member,
// `template <class Self> static void DeclareFields(FieldList<Self>& f)`, so derived types can
// call it with their own list.
//
// Supported value types: bool, int, float, double, std::string, glm::vec2/3/4, glm::quat (Euler
// degrees in data), Color ("#RRGGBB[AA]" or [r, g, b(, a)]), named enumerations (by member
// name), records with DeclareFields, std::vector of any of these, Ref<Entity> and Ref<T> to a
// component (a path "Root/Child" in the same file), and AssetRef<T> (a path under assets/).
//
// Limits go with the declaration, so that every reader of designer data (the game's loads and
// `scraprush check`) refuses the same values with the same message:
//
//   f.Add("burst", &ParticleEffect::burst, 12).Within(0, 10000);
//   f.Add("cellSize", &NavigationMesh::cellSize, 0.35f).Within(0.01, 100);
//   f.Add("boxes", &BoxMesh::boxes).MaxCount(10000);
//
// Number limits apply to numbers, to each component of a vector and to each element of a list
// of numbers; MaxCount to lists. Every number that becomes a count, an index or a size
// somewhere needs one: a value that passes the limits must be safe to use.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/color.h"
#include "core/enum_names.h"
#include "core/load_errors.h"
#include "core/object.h"
#include "core/object_remap.h"

namespace engine {

using Json = nlohmann::json;

class Entity;
class Component;
class AssetDatabase;

// A reference waiting for the rest of its file: resolved once every entity exists.
struct PendingReference {
  std::string path;
  LoadError where;
  // Assigns the target; returns an error message, or empty on success.
  std::function<std::string(Entity*)> assign;
};

struct FieldReadContext {
  LoadErrors* errors = nullptr;
  LoadError where;  // file, entity and component of the value being read
  // The entity's path, worked out for an error only (when `where` names none): a file of
  // thousands of entities would otherwise build a path string for each.
  std::function<std::string()> entityPath;
  std::string fieldPath;
  AssetDatabase* assets = nullptr;
  std::vector<PendingReference>* pending = nullptr;

  void Fail(const std::string& message) const;
};

struct FieldCopyContext {
  // Objects of the copied subtree and their copies; references to anything else stay.
  const ObjectRemap* remap = nullptr;
  Object* Map(Object* original) const;
};

// Finds the first component on `entity` that passes `isType`.
Component* FindComponentWhere(Entity& entity, bool (*isType)(const Component*));
std::string JsonKind(const Json& j);

template <class V, class = void>
struct FieldCodec;  // specialised per value type below and in assets.h

template <class V>
concept HasCodec = requires { FieldCodec<V>::Label(); };

template <class T>
class FieldList;
template <class T>
concept HasDeclaredFields = requires(FieldList<T>& f) { T::DeclareFields(f); };
class FieldListBase;
template <class T>
const FieldListBase& FieldsOf();

// ---- limits ---------------------------------------------------------------------------------

// Bounds on a designer number and on the length of a designer list.
class FieldLimits {
 public:
  void SetLow(double v, bool open) { low_ = v, lowOpen_ = open, hasLow_ = true; }
  void SetHigh(double v, bool open) { high_ = v, highOpen_ = open, hasHigh_ = true; }
  void SetMaxCount(size_t n) { maxCount_ = n, hasMaxCount_ = true; }
  bool HasNumberLimits() const { return hasLow_ || hasHigh_; }
  // A float is held to the limits as floats, so that the 0.01 of a file and a limit of 0.01
  // agree; integers and doubles are compared as doubles. NaN is never allowed.
  bool Allows(double v) const { return Within(v, low_, high_); }
  bool Allows(float v) const { return Within(v, static_cast<float>(low_), static_cast<float>(high_)); }
  bool Allows(int v) const { return Allows(static_cast<double>(v)); }
  // "must be from 0 to 100", "must be more than 0 and at most 10".
  std::string Describe() const;
  // "at most 10000 entries", or empty without a count limit.
  std::string DescribeCount() const {
    return hasMaxCount_ ? "at most " + std::to_string(maxCount_) + " entries" : std::string();
  }
  // The message for a list of `count` entries that is too long, or empty.
  std::string CountProblem(size_t count) const;

 private:
  double low_ = 0, high_ = 0;
  bool lowOpen_ = false, highOpen_ = false, hasLow_ = false, hasHigh_ = false;
  size_t maxCount_ = 0;
  bool hasMaxCount_ = false;

  template <class N>
  bool Within(N v, N low, N high) const {
    return !(hasLow_ && (lowOpen_ ? !(v > low) : !(v >= low))) &&
           !(hasHigh_ && (highOpen_ ? !(v < high) : !(v <= high)));
  }
};

// The shortest text that reads back as `v` ("0.35", "1e+30", "40000000").
std::string NumberText(double v);
std::string NumberText(float v);
inline std::string NumberText(int v) { return std::to_string(v); }

template <class V>
struct IsStdVector : std::false_type {};
template <class E, class A>
struct IsStdVector<std::vector<E, A>> : std::true_type {};

// Records: plain structs with declared fields (not components), read as JSON objects.
template <class V>
concept IsRecord = HasDeclaredFields<V> && !std::is_base_of_v<Object, V>;
// A list's element type; any other type itself.
template <class V>
struct ElementOfT {
  using type = V;
};
template <class E, class A>
struct ElementOfT<std::vector<E, A>> {
  using type = E;
};
template <class V>
using ElementOf = typename ElementOfT<V>::type;

// Values number limits apply to.
template <class V>
concept LimitedNumber = std::is_same_v<V, int> || std::is_same_v<V, float> || std::is_same_v<V, double>;
template <class V>
concept NumberLimitable = LimitedNumber<V> || (IsStdVector<V>::value && LimitedNumber<typename V::value_type>) ||
                          requires { requires std::is_same_v<V, glm::vec<V::length(), float, glm::defaultp>>; };

// Checks a read value against its limits; reports (at ctx) and returns false when outside.
template <class V>
bool CheckLimits(const V& value, const FieldLimits& limits, FieldReadContext& ctx);

// What FieldList::Add returns: the limits of the field just declared.
template <class V>
class FieldRules {
 public:
  explicit FieldRules(FieldLimits& limits) : limits_(limits) {}
  FieldRules& AtLeast(double v) requires NumberLimitable<V> { return limits_.SetLow(v, false), *this; }
  FieldRules& MoreThan(double v) requires NumberLimitable<V> { return limits_.SetLow(v, true), *this; }
  FieldRules& AtMost(double v) requires NumberLimitable<V> { return limits_.SetHigh(v, false), *this; }
  FieldRules& LessThan(double v) requires NumberLimitable<V> { return limits_.SetHigh(v, true), *this; }
  FieldRules& Within(double low, double high) requires NumberLimitable<V> { return AtLeast(low).AtMost(high); }
  FieldRules& MaxCount(size_t n) requires IsStdVector<V>::value { return limits_.SetMaxCount(n), *this; }

 private:
  FieldLimits& limits_;
};

// ---- the declaration list -------------------------------------------------------------------

class FieldBase {
 public:
  explicit FieldBase(std::string name) : name_(std::move(name)) {}
  virtual ~FieldBase() = default;
  const std::string& Name() const { return name_; }
  virtual bool Read(const Json& j, void* object, FieldReadContext& ctx) const = 0;
  virtual void Copy(const void* from, void* to, const FieldCopyContext& ctx) const = 0;
  virtual Json Write(const void* object) const = 0;
  virtual void ApplyDefault(void* object) const = 0;
  virtual std::string Label() const = 0;
  const FieldLimits& Limits() const { return limits_; }
  // For a record, or a list of records: the record's own fields and their defaults as data.
  virtual const FieldListBase* RecordFields() const { return nullptr; }
  virtual Json RecordDefaults() const { return nullptr; }

 protected:
  FieldLimits limits_;

 private:
  std::string name_;
};

class FieldListBase {
 public:
  const std::vector<std::unique_ptr<FieldBase>>& Fields() const { return fields_; }
  const FieldBase* Find(std::string_view name) const;
  bool Empty() const { return fields_.empty(); }

  // Reads the fields present in a JSON object; keys in `reserved` are skipped, any other key
  // that is not a field is an error.
  bool ReadObject(const Json& j, void* object, FieldReadContext& ctx,
                  std::initializer_list<std::string_view> reserved = {}) const;
  void CopyAll(const void* from, void* to, const FieldCopyContext& ctx) const;
  Json WriteAll(const void* object) const;
  void ApplyDefaults(void* object) const;
  // What follows "unknown field" for `key`: the field meant, or the list of fields.
  std::string UnknownFieldHint(std::string_view key) const;

 protected:
  std::vector<std::unique_ptr<FieldBase>> fields_;
};

template <class T>
class FieldList : public FieldListBase {
 public:
  template <class V, class B>
    requires std::is_base_of_v<B, T> || std::is_same_v<B, T>
  FieldRules<V> Add(const char* name, V B::*member) {
    static_assert(HasCodec<V>, "no designer-data codec for this field type");
    auto field = std::make_unique<Field<V>>(name, static_cast<V T::*>(member), false, V{});
    FieldRules<V> rules(field->MutableLimits());
    fields_.push_back(std::move(field));
    return rules;
  }
  template <class V, class B, class D>
    requires(std::is_base_of_v<B, T> || std::is_same_v<B, T>) && std::is_convertible_v<D, V>
  FieldRules<V> Add(const char* name, V B::*member, D defaultValue) {
    static_assert(HasCodec<V>, "no designer-data codec for this field type");
    auto field = std::make_unique<Field<V>>(name, static_cast<V T::*>(member), true, V(std::move(defaultValue)));
    FieldRules<V> rules(field->MutableLimits());
    fields_.push_back(std::move(field));
    return rules;
  }

 private:
  template <class V>
  class Field final : public FieldBase {
   public:
    Field(const char* name, V T::*member, bool hasDefault, V defaultValue)
        : FieldBase(name), member_(member), hasDefault_(hasDefault), default_(std::move(defaultValue)) {}
    FieldLimits& MutableLimits() { return limits_; }
    bool Read(const Json& j, void* object, FieldReadContext& ctx) const override {
      V& value = static_cast<T*>(object)->*member_;
      if constexpr (IsStdVector<V>::value) {
        // Refused before anything is made of it.
        if (j.is_array()) {
          if (const std::string problem = limits_.CountProblem(j.size()); !problem.empty()) {
            return ctx.Fail(problem), false;
          }
        }
      }
      if (!FieldCodec<V>::Read(j, value, ctx)) return false;
      if constexpr (NumberLimitable<V>) {
        if (limits_.HasNumberLimits() && !CheckLimits(value, limits_, ctx)) {
          ApplyDefault(object);  // what is wrong is left at its default
          return false;
        }
      }
      return true;
    }
    void Copy(const void* from, void* to, const FieldCopyContext& ctx) const override {
      FieldCodec<V>::Copy(static_cast<const T*>(from)->*member_, static_cast<T*>(to)->*member_, ctx);
    }
    Json Write(const void* object) const override {
      return FieldCodec<V>::Write(static_cast<const T*>(object)->*member_);
    }
    void ApplyDefault(void* object) const override {
      if (hasDefault_) {
        static_cast<T*>(object)->*member_ = default_;
      } else if constexpr (HasDeclaredFields<V> && !std::is_base_of_v<Object, V>) {
        FieldsOf<V>().ApplyDefaults(&(static_cast<T*>(object)->*member_));  // a record's own defaults
      }
    }
    std::string Label() const override { return FieldCodec<V>::Label(); }
    const FieldListBase* RecordFields() const override {
      if constexpr (IsRecord<ElementOf<V>>) return &FieldsOf<ElementOf<V>>();
      return nullptr;
    }
    Json RecordDefaults() const override {
      if constexpr (IsRecord<ElementOf<V>>) {
        ElementOf<V> fresh{};
        FieldsOf<ElementOf<V>>().ApplyDefaults(&fresh);
        return FieldsOf<ElementOf<V>>().WriteAll(&fresh);
      }
      return nullptr;
    }

   private:
    V T::*member_;
    bool hasDefault_;
    V default_;
  };
};

// The declared fields of T, built once.
template <class T>
const FieldListBase& FieldsOf() {
  static const FieldList<T> list = [] {
    FieldList<T> l;
    if constexpr (HasDeclaredFields<T>) T::DeclareFields(l);
    return l;
  }();
  return list;
}

// ---- codecs ---------------------------------------------------------------------------------

template <class V>
struct PlainCopy {
  static void Copy(const V& from, V& to, const FieldCopyContext&) { to = from; }
};

template <>
struct FieldCodec<bool> : PlainCopy<bool> {
  static std::string Label() { return "true or false"; }
  static bool Read(const Json& j, bool& out, FieldReadContext& ctx) {
    if (!j.is_boolean()) return ctx.Fail("expected " + Label() + ", got " + JsonKind(j)), false;
    out = j.get<bool>();
    return true;
  }
  static Json Write(bool v) { return v; }
};

template <>
struct FieldCodec<int> : PlainCopy<int> {
  static std::string Label() { return "an integer"; }
  static bool Read(const Json& j, int& out, FieldReadContext& ctx) {
    if (j.is_number_integer()) {
      const auto v = j.get<int64_t>();
      if (v < INT32_MIN || v > INT32_MAX) return ctx.Fail("integer out of range"), false;
      out = static_cast<int>(v);
      return true;
    }
    if (j.is_number_float()) {
      const double d = j.get<double>();
      if (std::floor(d) == d && std::abs(d) < 2147483647.0) {
        out = static_cast<int>(d);
        return true;
      }
    }
    return ctx.Fail("expected " + Label() + ", got " + JsonKind(j)), false;
  }
  static Json Write(int v) { return v; }
};

template <class F>
struct FloatCodec : PlainCopy<F> {
  static std::string Label() { return "a number"; }
  static bool Read(const Json& j, F& out, FieldReadContext& ctx) {
    if (!j.is_number()) return ctx.Fail("expected " + Label() + ", got " + JsonKind(j)), false;
    const double d = j.get<double>();
    if (!std::isfinite(d)) return ctx.Fail("expected a finite number"), false;
    // A double beyond the field's own range would become an infinity (undefined as a cast).
    if (std::abs(d) > static_cast<double>(std::numeric_limits<F>::max())) {
      return ctx.Fail("number too large (floats reach about 3.4e38)"), false;
    }
    out = static_cast<F>(d);
    return true;
  }
  static Json Write(F v) { return v; }
};
template <>
struct FieldCodec<float> : FloatCodec<float> {};
template <>
struct FieldCodec<double> : FloatCodec<double> {};

template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
  static std::string Label() { return "a string"; }
  static bool Read(const Json& j, std::string& out, FieldReadContext& ctx) {
    if (!j.is_string()) return ctx.Fail("expected " + Label() + ", got " + JsonKind(j)), false;
    out = j.get<std::string>();
    return true;
  }
  static Json Write(const std::string& v) { return v; }
};

// `label` says what was expected; it is asked only for an error (a level reads thousands of vectors).
bool ReadFloats(const Json& j, float* out, int minCount, int maxCount, FieldReadContext& ctx,
                std::string (*label)());

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> : PlainCopy<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static std::string Label() { return "an array of " + std::to_string(N) + " numbers"; }
  static bool Read(const Json& j, V& out, FieldReadContext& ctx) {
    float values[4] = {0, 0, 0, 0};
    if (!ReadFloats(j, values, N, N, ctx, &Label)) return false;
    for (int i = 0; i < N; ++i) out[i] = values[i];
    return true;
  }
  static Json Write(const V& v) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};

template <>
struct FieldCodec<glm::quat> : PlainCopy<glm::quat> {
  static std::string Label() { return "Euler angles in degrees [x, y, z]"; }
  static bool Read(const Json& j, glm::quat& out, FieldReadContext& ctx);
  static Json Write(const glm::quat& q);
};

template <>
struct FieldCodec<Color> : PlainCopy<Color> {
  static std::string Label() { return "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] in 0..1)"; }
  static bool Read(const Json& j, Color& out, FieldReadContext& ctx);
  static Json Write(const Color& c);
};

template <NamedEnum E>
struct FieldCodec<E> : PlainCopy<E> {
  static std::string Label() { return "one of " + EnumChoices<E>(); }
  static bool Read(const Json& j, E& out, FieldReadContext& ctx) {
    if (!j.is_string()) return ctx.Fail("expected " + Label() + ", got " + JsonKind(j)), false;
    auto v = EnumFromString<E>(j.get<std::string>());
    if (!v) return ctx.Fail("unknown value \"" + j.get<std::string>() + "\", expected " + Label()), false;
    out = *v;
    return true;
  }
  static Json Write(E v) { return std::string(EnumToString(v)); }
};

// Records: plain structs with DeclareFields, written as JSON objects.
template <class R>
  requires(HasDeclaredFields<R> && !std::is_base_of_v<Object, R>)
struct FieldCodec<R> {
  static std::string Label() { return "an object"; }
  static bool Read(const Json& j, R& out, FieldReadContext& ctx) {
    if (!j.is_object()) return ctx.Fail("expected " + Label() + ", got " + JsonKind(j)), false;
    FieldsOf<R>().ApplyDefaults(&out);
    return FieldsOf<R>().ReadObject(j, &out, ctx);
  }
  static void Copy(const R& from, R& to, const FieldCopyContext& ctx) {
    to = from;
    FieldsOf<R>().CopyAll(&from, &to, ctx);  // redirects references held by the record
  }
  static Json Write(const R& v) { return FieldsOf<R>().WriteAll(&v); }
};

template <class V>
  requires HasCodec<V>
struct FieldCodec<std::vector<V>> {
  static std::string Label() { return "an array of " + FieldCodec<V>::Label(); }
  static bool Read(const Json& j, std::vector<V>& out, FieldReadContext& ctx) {
    if (!j.is_array()) return ctx.Fail("expected " + Label() + ", got " + JsonKind(j)), false;
    out.clear();
    out.resize(j.size());
    const std::string base = ctx.fieldPath;
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.fieldPath = base + "[" + std::to_string(i) + "]";
      ok = FieldCodec<V>::Read(j[i], out[i], ctx) && ok;
    }
    ctx.fieldPath = base;
    return ok;
  }
  static void Copy(const std::vector<V>& from, std::vector<V>& to, const FieldCopyContext& ctx) {
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) FieldCodec<V>::Copy(from[i], to[i], ctx);
  }
  static Json Write(const std::vector<V>& v) {
    Json a = Json::array();
    for (const V& e : v) a.push_back(FieldCodec<V>::Write(e));
    return a;
  }
};

std::string EntityPathOf(const Entity* entity);

// References to entities and components of the same file, by path "Root/Child/Leaf".
template <class T>
  requires std::is_base_of_v<Object, T>
struct FieldCodec<Ref<T>> {
  static constexpr bool kIsEntity = std::is_same_v<T, Entity>;
  static std::string Label() { return kIsEntity ? "an entity path" : "the path of an entity with the component"; }
  static bool Read(const Json& j, Ref<T>& out, FieldReadContext& ctx) {
    out.Reset();
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return true;
    if (!j.is_string()) return ctx.Fail("expected " + Label() + ", got " + JsonKind(j)), false;
    if (!ctx.pending) return ctx.Fail("references are not allowed here"), false;
    PendingReference p;
    p.path = j.get<std::string>();
    p.where = ctx.where;
    p.where.field = ctx.fieldPath;
    Ref<T>* target = &out;
    p.assign = [target](Entity* e) -> std::string {
      if constexpr (kIsEntity) {
        target->Reset(e);
        return {};
      } else {
        Component* c = FindComponentWhere(
            *e, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; });
        if (!c) return "entity has no component of the referenced type";
        target->Reset(dynamic_cast<T*>(c));
        return {};
      }
    };
    ctx.pending->push_back(std::move(p));
    return true;
  }
  static void Copy(const Ref<T>& from, Ref<T>& to, const FieldCopyContext& ctx) {
    T* original = from.Get();
    to.Reset(original ? static_cast<T*>(ctx.Map(original)) : nullptr);
  }
  static Json Write(const Ref<T>& v);
};

template <class V>
bool CheckLimits(const V& value, const FieldLimits& limits, FieldReadContext& ctx) {
  if constexpr (LimitedNumber<V>) {
    if (limits.Allows(value)) return true;
    ctx.Fail(limits.Describe() + ", got " + NumberText(value));
    return false;
  } else if constexpr (IsStdVector<V>::value) {
    const std::string base = ctx.fieldPath;
    bool ok = true;
    for (size_t i = 0; i < value.size(); ++i) {
      if (limits.Allows(value[i])) continue;
      ctx.fieldPath = base + "[" + std::to_string(i) + "]";
      ctx.Fail(limits.Describe() + ", got " + NumberText(value[i]));
      ok = false;
    }
    ctx.fieldPath = base;
    return ok;
  } else {
    for (int i = 0; i < V::length(); ++i) {
      if (limits.Allows(value[i])) continue;
      std::string rule = limits.Describe();
      rule.replace(0, 4, "every component must");  // "must be..." -> "every component must be..."
      ctx.Fail(rule + ", component " + std::to_string(i) + " is " + NumberText(value[i]));
      return false;
    }
    return true;
  }
}

template <class T>
  requires std::is_base_of_v<Object, T>
Json FieldCodec<Ref<T>>::Write(const Ref<T>& v) {
  if (!v) return nullptr;
  if constexpr (kIsEntity) {
    return EntityPathOf(v.Get());
  } else {
    return EntityPathOf(&v->entity());
  }
}

}  // namespace engine
