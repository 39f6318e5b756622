/*
 * Moves designer data between JSON and the fields of raw objects through lists of field
 * descriptors, and words the errors for values that do not fit. A read walks the keys of a JSON
 * object and hands each value to the field of that name; the codecs turn strings and arrays into
 * rotations and colours. The FieldReadContext passed along carries the shared state: its path
 * grows with each key and is put back at the end, so a failure deep inside names the whole path.
 * Problems are reported and answered with false, and the remaining keys are still read.
 */
#include "core/fields.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "core/name_hint.h"
#include "core/transform.h"

namespace engine {

// The entity path is worked out here, on failure, and only when the location does not name an
// entity yet. With no error list the message is dropped, but callers still return false.
void FieldReadContext::Fail(const std::string& message) const {
  if (!errors) return;
  LoadError e = where;
  if (e.entity.empty() && entityPath) e.entity = entityPath();
  e.field = fieldPath;
  e.message = message;
  errors->Add(std::move(e));
}

// An object with no copy in the remap maps to itself, so references leading out of the copied set
// keep their target.
Object* FieldCopyContext::Map(Object* original) const {
  if (!remap || !original) return original;
  Object* copy = remap->Find(original);
  return copy ? copy : original;
}

std::string JsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
    case Json::value_t::string: return "the string \"" + j.get<std::string>() + "\"";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "the number " + j.dump();
    case Json::value_t::array: return "an array of " + std::to_string(j.size());
    case Json::value_t::object: return "an object";
    default: return "a value of another kind";
  }
}

namespace {
template <class F>
std::string Shortest(F v) {
  // Infinity and NaN fail this test, and the bound keeps the cast within the range of long long.
  if (std::isfinite(v) && std::floor(v) == v && std::abs(v) < 1e15) {
    return std::to_string(static_cast<long long>(v));  // whole numbers in full: 40000000
  }
  // Shortest text that reads back to the same F. The float overload matters: 0.1f gives 0.1, but
  // widened to double it would give 0.10000000149011612.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}
}  // namespace

std::string NumberText(double v) { return Shortest(v); }
std::string NumberText(float v) { return Shortest(v); }

// A bound is inclusive unless open: an open low of 0 with a closed high of 1 gives "must be more
// than 0 and at most 1".
std::string FieldLimits::Describe() const {
  const std::string low = NumberText(low_), high = NumberText(high_);
  if (hasLow_ && hasHigh_) {
    if (!lowOpen_ && !highOpen_) return "must be from " + low + " to " + high;
    return "must be " + std::string(lowOpen_ ? "more than " : "at least ") + low + " and " +
           (highOpen_ ? "less than " : "at most ") + high;
  }
  if (hasLow_) return lowOpen_ ? "must be more than " + low : "must be " + low + " or more";
  if (hasHigh_) return highOpen_ ? "must be less than " + high : "must be " + high + " or less";
  return {};
}

std::string FieldLimits::CountProblem(size_t count) const {
  if (!hasMaxCount_ || count <= maxCount_) return {};
  return "must have at most " + std::to_string(maxCount_) + " entries, got " + std::to_string(count);
}

const FieldBase* FieldListBase::Find(std::string_view name) const {
  for (const auto& f : fields_) {
    if (f->Name() == name) return f.get();
  }
  return nullptr;
}

std::string FieldListBase::UnknownFieldHint(std::string_view key) const {
  std::vector<std::string> names;
  for (const auto& f : fields_) names.push_back(f->Name());
  if (std::string hint = DidYouMean(key, names); !hint.empty()) return hint;
  if (names.empty()) return " (this type has no designer fields)";
  std::string list;
  for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
  return " (the fields are " + list + ")";
}

// Fields whose keys are absent from the JSON keep their current value, and reserved keys are
// passed over without an error.
bool FieldListBase::ReadObject(const Json& j, void* object, FieldReadContext& ctx,
                               std::initializer_list<std::string_view> reserved) const {
  const std::string base = ctx.fieldPath;
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    bool skip = false;
    for (std::string_view r : reserved) skip = skip || key == r;
    if (skip) continue;
    // Built in place: a list of a thousand boxes names a field path per value it reads.
    ctx.fieldPath.assign(base);
    if (!base.empty()) ctx.fieldPath += '.';
    ctx.fieldPath += key;
    const FieldBase* field = Find(key);
    if (!field) {
      ctx.Fail("unknown field" + UnknownFieldHint(key));
      ok = false;
      continue;
    }
    // Read stands before the && so that an earlier failure does not keep later fields from being
    // read.
    ok = field->Read(it.value(), object, ctx) && ok;
  }
  ctx.fieldPath = base;
  return ok;
}

void FieldListBase::CopyAll(const void* from, void* to, const FieldCopyContext& ctx) const {
  for (const auto& f : fields_) f->Copy(from, to, ctx);
}

Json FieldListBase::WriteAll(const void* object) const {
  Json out = Json::object();
  for (const auto& f : fields_) out[f->Name()] = f->Write(object);
  return out;
}

void FieldListBase::ApplyDefaults(void* object) const {
  for (const auto& f : fields_) f->ApplyDefault(object);
}

// The caller's array needs room for maxCount floats. Elements beyond those given are left as they
// were, and a failure partway leaves the earlier ones overwritten.
bool ReadFloats(const Json& j, float* out, int minCount, int maxCount, FieldReadContext& ctx,
                std::string (*label)()) {
  if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > maxCount) {
    ctx.Fail("expected " + label() + ", got " + JsonKind(j));
    return false;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number() || !std::isfinite(j[i].get<double>())) {
      ctx.Fail("expected " + label() + ", element " + std::to_string(i) + " is " + JsonKind(j[i]));
      return false;
    }
    out[i] = j[i].get<float>();
  }
  return true;
}

bool FieldCodec<glm::quat>::Read(const Json& j, glm::quat& out, FieldReadContext& ctx) {
  float e[3];
  if (!ReadFloats(j, e, 3, 3, ctx, &Label)) return false;
  out = Transform::QuatFromEuler({e[0], e[1], e[2]});
  return true;
}

Json FieldCodec<glm::quat>::Write(const glm::quat& q) {
  const glm::vec3 e = Transform::EulerFromQuat(q);
  return Json::array({e.x, e.y, e.z});
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool FieldCodec<Color>::Read(const Json& j, Color& out, FieldReadContext& ctx) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float channel[4] = {1, 1, 1, 1};
      bool ok = true;
      // Each pair of digits is one channel: "#FF8000" gives 1, 128/255 and 0, with alpha left at
      // 1. A bad digit ends in the same error as a wrong length.
      for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        ok = ok && hi >= 0 && lo >= 0;
        channel[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) {
        out = {channel[0], channel[1], channel[2], channel[3]};
        return true;
      }
    }
    ctx.Fail("expected " + Label() + ", got " + JsonKind(j));
    return false;
  }
  // The preset 1 stays as alpha when only three numbers are given.
  float c[4] = {1, 1, 1, 1};
  if (!ReadFloats(j, c, 3, 4, ctx, &Label)) return false;
  for (float v : c) {
    if (v < 0 || v > 1) {
      ctx.Fail("colour components must lie in 0..1");
      return false;
    }
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

Json FieldCodec<Color>::Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }

}  // namespace engine
