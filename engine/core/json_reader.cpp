/*
 * Parses JSON text into a Json tree with a hand-written recursive-descent reader and turns to
 * nlohmann's parser for whatever that reader declines. One cursor moves forward through the text:
 * Document takes a single value, Value picks a method by its first character, and Object and Array
 * call Value again for their members. False from any method passes straight up and ends the
 * attempt, since nothing rewinds the cursor. ParseJson then parses the same text again from its
 * beginning, so the fast path never has to explain an error.
 */
#include "core/json_reader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace engine {
namespace {

class FastReader {
 public:
  explicit FastReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  // The whole text must be one value: "1 2" fails because the cursor stops at the 2 instead of the
  // end.
  bool Document(Json& out) {
    SkipSpace();
    if (!Value(out, 0)) return false;
    SkipSpace();
    return p_ == end_;
  }

 private:
  void SkipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  // Expects the cursor on the value itself, as callers skip white space first. The depth counts
  // the containers around the value: in [[1]] the outer array is at depth 1 and the inner at 2.
  bool Value(Json& out, int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{': return Object(out, depth + 1);
      case '[': return Array(out, depth + 1);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = std::move(s);
        return true;
      }
      // The comma expression assigns the value and then yields true, so reading false or null
      // still counts as success.
      case 't': return Literal("true") && (out = true, true);
      case 'f': return Literal("false") && (out = false, true);
      case 'n': return Literal("null") && (out = nullptr, true);
      default: return Number(out);
    }
  }

  bool Literal(std::string_view word) {
    // The length is compared first because the text may end inside the word. Letters after a
    // match, as in "truex", are left for the caller, which refuses them.
    if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }

  bool Object(Json& out, int depth) {
    // Bounds the recursion, and with it the stack used by deeply nested text; a container at
    // exactly kMaxFastDepth is still read.
    if (depth > kMaxFastDepth) return false;
    ++p_;  // {
    out = Json::object();
    // Members are built in place inside the output, so no finished subtree is copied into its
    // parent.
    Json::object_t& object = out.get_ref<Json::object_t&>();
    SkipSpace();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    std::string key;
    for (;;) {
      SkipSpace();
      // After a comma this demands another key, so {"a":1,} fails here; the empty object was dealt
      // with before the loop.
      if (p_ == end_ || *p_ != '"') return false;
      key.clear();
      if (!String(key)) return false;
      SkipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      SkipSpace();
      // A repeated key keeps its last value, as nlohmann's parser does.
      Json& value = object[key];
      if (!Value(value, depth)) return false;
      bool more = false;
      if (!AfterMember('}', more)) return false;
      if (!more) return true;
    }
  }

  bool Array(Json& out, int depth) {
    if (depth > kMaxFastDepth) return false;
    ++p_;  // [
    out = Json::array();
    Json::array_t& array = out.get_ref<Json::array_t&>();
    SkipSpace();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    // Most arrays of designer data are vectors and colours: room for four takes one block where
    // growing one value at a time took three.
    array.reserve(4);
    for (;;) {
      SkipSpace();
      // Adds a null for Value to fill in place. The reference from back() is no longer used when
      // the next emplace_back may move the elements.
      array.emplace_back();
      if (!Value(array.back(), depth)) return false;
      bool more = false;
      if (!AfterMember(']', more)) return false;
      if (!more) return true;
    }
  }

  // What follows a member of an object or array: a comma (`more`) or `close`, which it passes;
  // false for anything else.
  bool AfterMember(char close, bool& more) {
    SkipSpace();
    if (p_ == end_ || (*p_ != ',' && *p_ != close)) return false;
    more = *p_++ == ',';
    return true;
  }

  // The string at p_ (on its opening quote), unescaped, into `out`.
  bool String(std::string& out) {
    ++p_;  // "
    for (;;) {
      const char* run = p_;
      while (p_ != end_) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and
        // pass for control characters.
        const auto c = static_cast<unsigned char>(*p_);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++p_;
      }
      // Ordinary ASCII is appended as one run; only quotes, escapes, control characters and
      // multi-byte sequences stop the scan.
      out.append(run, p_);
      if (p_ == end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c < 0x20) return false;  // control characters are escaped in JSON
      if (c >= 0x80) {
        if (!Utf8Sequence(out)) return false;
      } else if (!Escape(out)) {
        return false;
      }
    }
  }

  // One well-formed UTF-8 sequence (Unicode's table of them), copied as it is.
  bool Utf8Sequence(std::string& out) {
    const auto at = [&](ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
    const auto c = at(0);
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so leads start at 0xC2.
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      // After 0xE0 a lower second byte would be an overlong form; after 0xED a higher one would
      // encode a surrogate.
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      // Likewise 0xF0 excludes overlong forms, and 0xF4 excludes code points above U+10FFFF.
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (end_ - p_ < length) return false;
    if (at(1) < low || at(1) > high) return false;
    for (int i = 2; i < length; ++i) {
      if (at(i) < 0x80 || at(i) > 0xBF) return false;
    }
    out.append(p_, static_cast<size_t>(length));
    p_ += length;
    return true;
  }

  bool Hex4(unsigned& value) {
    if (end_ - p_ < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = *p_++;
      value <<= 4;
      if (c >= '0' && c <= '9') {
        value |= static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        value |= static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        value |= static_cast<unsigned>(c - 'A' + 10);
      } else {
        return false;
      }
    }
    return true;
  }

  bool Escape(std::string& out) {
    ++p_;  // backslash
    if (p_ == end_) return false;
    const char c = *p_++;
    switch (c) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default: return false;
    }
    unsigned code = 0;
    if (!Hex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a low surrogate alone
    if (code >= 0xD800 && code <= 0xDBFF) {
      unsigned second = 0;
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
      p_ += 2;
      if (!Hex4(second) || second < 0xDC00 || second > 0xDFFF) return false;
      // Joins the ten low bits of each half: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
      // 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (second - 0xDC00);
    }
    // Written as UTF-8 in one to four bytes: 0xE9 becomes 0xC3 0xA9.
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return true;
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  // JSON's number grammar, checked here; integers that fit 64 bits stay integers (unsigned
  // unless negative), as nlohmann keeps them. Anything out of range is handed over.
  bool Number(Json& out) {
    const char* start = p_;
    bool negative = false, integer = true;
    if (p_ != end_ && *p_ == '-') {
      negative = true;
      ++p_;
    }
    if (p_ == end_ || !Digit(*p_)) return false;
    // A leading zero stands alone: for "01" the cursor stops at the 1, which the caller then
    // refuses.
    if (*p_ == '0') {
      ++p_;
    } else {
      while (p_ != end_ && Digit(*p_)) ++p_;
    }
    if (p_ != end_ && *p_ == '.') {
      integer = false;
      ++p_;
      if (p_ == end_ || !Digit(*p_)) return false;
      while (p_ != end_ && Digit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      // A fraction or exponent makes the value a double even when it is whole, as in 1.0 or 1e3.
      integer = false;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !Digit(*p_)) return false;
      while (p_ != end_ && Digit(*p_)) ++p_;
    }
    if (integer && negative) {
      int64_t v = 0;
      const auto r = std::from_chars(start, p_, v);
      if (r.ec != std::errc() || r.ptr != p_) return false;
      out = static_cast<Json::number_integer_t>(v);
      return true;
    }
    if (integer) {
      uint64_t v = 0;
      const auto r = std::from_chars(start, p_, v);
      if (r.ec != std::errc() || r.ptr != p_) return false;
      out = static_cast<Json::number_unsigned_t>(v);
      return true;
    }
    double v = 0;
    const auto r = std::from_chars(start, p_, v);
    // A number such as 1e999 does not fit a double and fails here.
    if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(v)) return false;
    out = v;
    return true;
  }

  // The next unread character. The text need not end in a null, so this is compared with end_
  // before it is read.
  const char* p_;
  const char* end_;
};

}  // namespace

// False does not prove the text invalid, as depth and number range also cause it, and the output
// may then hold a half-built tree.
bool ReadJsonFast(std::string_view text, Json& out) { return FastReader(text).Document(out); }

Json ParseJson(std::string_view text) {
  Json out;
  if (ReadJsonFast(text, out)) return out;
  // Malformed text ends here, where nlohmann throws its parse error; the partial result above is
  // dropped.
  return Json::parse(text.begin(), text.end());
}

}  // namespace engine
