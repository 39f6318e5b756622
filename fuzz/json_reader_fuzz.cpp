// The designer data's JSON reader against nlohmann's parser, on any text: whatever the fast
// reader takes must be the very document nlohmann's parser makes of it (the same values, of the
// same number types), it must take no text that parser refuses, and ParseJson must answer as
// Json::parse does, with the same document or an exception.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/json_reader.h"
#include "fuzz_support.h"

namespace {

// == calls 1, 1u and 1.0 equal; the loaders ask for the number type, so it must match too.
bool SameDocument(const engine::Json& a, const engine::Json& b) {
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_object()) {
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
      if (ia.key() != ib.key() || !SameDocument(*ia, *ib)) return false;
    }
    return true;
  }
  if (a.is_array()) {
    for (size_t i = 0; i < a.size(); ++i) {
      if (!SameDocument(a[i], b[i])) return false;
    }
    return true;
  }
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Json expected;
  bool parsed = true;
  try {
    expected = engine::Json::parse(text);
  } catch (const engine::Json::exception&) {
    parsed = false;
  }

  engine::Json fast;
  if (engine::ReadJsonFast(text, fast)) {
    fuzz::Require(parsed, "the fast reader took text nlohmann's parser refuses");
    fuzz::Require(SameDocument(fast, expected),
                  "the fast reader made " + fast.dump() + ", nlohmann's parser " + expected.dump());
  }

  bool answered = true;
  engine::Json document;
  try {
    document = engine::ParseJson(text);
  } catch (const engine::Json::exception&) {
    answered = false;
  }
  fuzz::Require(answered == parsed, answered ? "ParseJson took text Json::parse refuses" : "ParseJson refused text Json::parse takes");
  if (parsed) fuzz::Require(SameDocument(document, expected), "ParseJson made " + document.dump() + ", Json::parse " + expected.dump());
  return 0;
}
