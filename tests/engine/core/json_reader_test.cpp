// The fast JSON reader against nlohmann's parser: the same document, down to the kind of each
// number, for everything it reads itself; for what it hands over, the same document or the
// same error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "core/json_reader.h"

using engine::Json;

namespace {

// Equal and of the same kinds throughout: nlohmann's == takes 1 and 1.0 (and 0.0 and -0.0)
// as the same, the game's readers do not.
bool Same(const Json& a, const Json& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Json::value_t::object: {
      if (a.size() != b.size()) return false;
      for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
        if (ia.key() != ib.key() || !Same(ia.value(), ib.value())) return false;
      }
      return true;
    }
    case Json::value_t::array: {
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i) {
        if (!Same(a[i], b[i])) return false;
      }
      return true;
    }
    case Json::value_t::number_float: {
      const double x = a.get<double>(), y = b.get<double>();
      return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default: return a == b;
  }
}

// What nlohmann's parser makes of `text`: the document's dump, or the exception's text.
struct Outcome {
  bool parsed = false;
  Json doc;
  std::string error;
};
template <class Parse>
Outcome Run(Parse parse) {
  Outcome o;
  try {
    o.doc = parse();
    o.parsed = true;
  } catch (const Json::exception& e) {
    o.error = e.what();
  }
  return o;
}

void ExpectSameOutcome(const std::string& text) {
  const Outcome mine = Run([&] { return engine::ParseJson(text); });
  const Outcome theirs = Run([&] { return Json::parse(text); });
  ASSERT_EQ(mine.parsed, theirs.parsed) << text << "\n" << mine.error << theirs.error;
  if (mine.parsed) {
    EXPECT_TRUE(Same(mine.doc, theirs.doc)) << text << "\nmine:   " << mine.doc.dump() << "\ntheirs: " << theirs.doc.dump();
  } else {
    EXPECT_EQ(mine.error, theirs.error) << text;
  }
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(JsonReader, ReadsEveryShippedFileItselfAsNlohmannDoes) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SCRAPRUSH_ASSETS_DIR)) {
    if (entry.path().extension() != ".json") continue;
    const std::string text = ReadFile(entry.path());
    Json fast;
    ASSERT_TRUE(engine::ReadJsonFast(text, fast)) << entry.path();
    EXPECT_TRUE(Same(fast, Json::parse(text))) << entry.path();
    ++files;
  }
  EXPECT_GT(files, 100);  // the folder was found
}

TEST(JsonReader, ReadsTheCornersOfTheGrammarItself) {
  const char* const texts[] = {
      R"({"a": 1, "b": [], "a": {"c": 2}})",  // a repeated key keeps its last value
      R"("\"\\\/\b\f\n\r\t \u0041\u00e9\u20ac\ud83d\ude00 \u0000 end")",
      "\"h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF \xED\x9F\xBF\"",  // raw UTF-8, edges of its ranges
      "[0, -0, 1, -1, 18446744073709551615, -9223372036854775808, 123456789012345678]",
      "[0.5, -0.0, 1e308, 2.5E-3, 1E+2, 1e-300, 0.1, 3.141592653589793, -1.7976931348623157e308]",
      " \r\n\t{ \"a\" : [ ] , \"b\" : { } , \"c\" : [ [ ] , { } ] } \n",
      "null",
      "true",
      "false",
      "\"\"",
      "-12",
      "[true, false, null, \"x\", 1, 1.5, {}, []]",
  };
  for (const char* text : texts) {
    Json fast;
    EXPECT_TRUE(engine::ReadJsonFast(text, fast)) << text;
    ExpectSameOutcome(text);
  }
}

TEST(JsonReader, HandsOverWhatItDoesNotReadPlainly) {
  const std::string deep = std::string(engine::kMaxFastDepth + 1, '[') + std::string(engine::kMaxFastDepth + 1, ']');
  const std::string texts[] = {
      "\xEF\xBB\xBF{\"a\": 1}",  // a byte order mark, which nlohmann skips
      "18446744073709551616",    // beyond 64 bits: a float to nlohmann
      "-9223372036854775809",
      "1e400",   // out of range: an error
      "1e-400",  // below the smallest: 0
      deep,
      "\"\\ud800\"",
      "\"\\udc00\"",
      "\"\\ud800\\u0041\"",
      "\"\xC0\xAF\"",          // an overlong form
      "\"\xED\xA0\x80\"",      // a surrogate written in UTF-8
      "\"\xF4\x90\x80\x80\"",  // past U+10FFFF
      "\"\xE2\x9C\"",          // cut short
      "\"a\tb\"",              // a raw control character
      "\"\\x\"",
      "{\"a\": 1,}",
      "[1 2]",
      "01",
      "1.",
      ".5",
      "-",
      "1e",
      "+1",
      "",
      "   ",
      "tru",
      "nul",
      "{} x",
      "{\"a\" 1}",
      "{1: 2}",
      "[",
      "\"open",
  };
  for (const std::string& text : texts) {
    Json fast;
    EXPECT_FALSE(engine::ReadJsonFast(text, fast)) << text;
    ExpectSameOutcome(text);
  }
}

// Designer data edited by hand, and by a fuzzer: shipped files with a few bytes changed, added
// or taken out, where JSON's own characters count most.
TEST(JsonReader, DamagedFilesReadAsNlohmannReadsThem) {
  const std::filesystem::path root(SCRAPRUSH_ASSETS_DIR);
  const std::string sources[] = {ReadFile(root / "templates/vehicles/car.json"), ReadFile(root / "scenes/Level1.json"),
                                 ReadFile(root / "project.json")};
  const std::string alphabet = "{}[]\",:\\-+.eE0123456789 \ntfnu\x80\xC3\xED\xF0";
  std::mt19937 random(7);
  int handedOver = 0;
  for (int round = 0; round < 1500; ++round) {
    std::string text = sources[static_cast<size_t>(round) % std::size(sources)];
    const int edits = 1 + static_cast<int>(random() % 3);
    for (int k = 0; k < edits && !text.empty(); ++k) {
      const size_t at = random() % text.size();
      const char c = alphabet[random() % alphabet.size()];
      switch (random() % 3) {
        case 0: text[at] = c; break;
        case 1: text.insert(at, 1, c); break;
        default: text.erase(at, 1); break;
      }
    }
    Json fast;
    if (!engine::ReadJsonFast(text, fast)) ++handedOver;
    ExpectSameOutcome(text);
    if (HasFailure()) break;
  }
  EXPECT_GT(handedOver, 100);  // the damage reached the hand-over, not only harmless bytes
}

}  // namespace
