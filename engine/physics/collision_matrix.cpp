/*
 * Keeps a 64-bit set of ignored layers per layer and fills those sets from the project's JSON.
 * Read first builds the list that turns layer names into indices, then hands each valid pair to
 * SetCollides. That writes both layers' sets, so Collides needs to look at only one. Read only
 * adds ignored pairs; those from an earlier read stay until Reset.
 */
#include "physics/collision_matrix.h"

#include <algorithm>

namespace engine {
namespace {
bool InRange(int layer) { return layer >= 0 && layer < CollisionMatrix::kMaxLayers; }
}  // namespace

bool CollisionMatrix::Collides(int a, int b) const {
  if (!InRange(a) || !InRange(b)) return true;
  // The one must be 64 bits wide, as b can reach 63.
  return (ignored_[a] & (uint64_t{1} << b)) == 0;
}

void CollisionMatrix::SetCollides(int a, int b, bool collides) {
  if (!InRange(a) || !InRange(b)) return;
  if (collides) {
    ignored_[a] &= ~(uint64_t{1} << b);
    ignored_[b] &= ~(uint64_t{1} << a);
  } else {
    ignored_[a] |= uint64_t{1} << b;
    ignored_[b] |= uint64_t{1} << a;
  }
}

void CollisionMatrix::Reset() { std::fill(std::begin(ignored_), std::end(ignored_), 0); }

bool CollisionMatrix::Read(const Json& project, const std::string& file, LoadErrors& errors) {
  auto fail = [&](const std::string& field, const std::string& message) {
    LoadError e;
    e.file = file;
    e.field = field;
    e.message = message;
    errors.Add(std::move(e));
    return false;
  };
  if (!project.is_object()) return fail("", "expected a JSON object at the top level");

  // The layer names, indexed as the layer list indexes them.
  std::vector<std::string> names;
  if (project.contains("layers")) {
    const Json& layers = project["layers"];
    if (!layers.is_array()) return fail("layers", "expected an array of layer names, got " + JsonKind(layers));
    for (size_t i = 0; i < layers.size(); ++i) {
      if (!layers[i].is_string()) {
        return fail("layers[" + std::to_string(i) + "]", "expected a layer name, got " + JsonKind(layers[i]));
      }
      names.push_back(layers[i].get<std::string>());
    }
  }
  // Inserting at the front moves the others up: ["Racer", "Picked"] makes Racer 1 and Picked 2.
  // The limit is checked afterwards, so 64 names without "Default" are one too many.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) names.insert(names.begin(), "Default");
  if (names.size() > static_cast<size_t>(kMaxLayers)) {
    return fail("layers", "at most " + std::to_string(kMaxLayers) + " layers are supported, found " +
                              std::to_string(names.size()));
  }
  auto indexOf = [&](const std::string& name) -> int {
    // A name listed twice resolves to its first place.
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
  };

  if (!project.contains("collisionMatrix")) return true;
  const Json& matrix = project["collisionMatrix"];
  if (!matrix.is_object()) return fail("collisionMatrix", "expected an object, got " + JsonKind(matrix));
  bool ok = true;
  for (auto it = matrix.begin(); it != matrix.end(); ++it) {
    if (it.key() != "ignore") {
      // Records the error but carries on, so a stray key does not cost the ignore list.
      ok = fail("collisionMatrix." + it.key(), "unknown key (expected \"ignore\")");
    }
  }
  if (!matrix.contains("ignore")) return ok;
  const Json& ignore = matrix["ignore"];
  if (!ignore.is_array()) return fail("collisionMatrix.ignore", "expected an array of layer pairs, got " + JsonKind(ignore));
  for (size_t i = 0; i < ignore.size(); ++i) {
    const std::string where = "collisionMatrix.ignore[" + std::to_string(i) + "]";
    const Json& pair = ignore[i];
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
      ok = fail(where, "expected a pair of layer names [\"A\", \"B\"]");
      // One bad entry is skipped and the later pairs are still applied, while the result stays
      // false.
      continue;
    }
    const int a = indexOf(pair[0].get<std::string>());
    const int b = indexOf(pair[1].get<std::string>());
    if (a < 0 || b < 0) {
      // When both names are unknown, only the first is reported.
      ok = fail(where, "unknown layer \"" + pair[a < 0 ? 0 : 1].get<std::string>() + "\" (not in \"layers\")");
      continue;
    }
    SetCollides(a, b, false);
  }
  return ok;
}

}  // namespace engine
