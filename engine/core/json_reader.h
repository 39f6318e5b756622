#pragma once
// Reading JSON text into a Json document, quickly. A level's load parses a few hundred
// kilobytes of designer data, and nlohmann's parser, which reads through tokens and a stack of
// handlers, spends about as long on it as the rest of the load's reading does. The reader here
// builds the document in one pass over the text instead.
//
// It only takes text it can read plainly: anything else -- a syntax error, an integer beyond
// 64 bits, a float out of range, a byte order mark, malformed UTF-8, a lone surrogate,
// nesting deeper than kMaxFastDepth -- goes to nlohmann's parser, which makes the same document
// of valid text and throws its own exception for the rest. So ParseJson gives what
// Json::parse gives, documents and errors alike; only the well-formed common case is faster.
#include <string_view>

#include "core/fields.h"

namespace engine {

// Deeper than this, the text goes to nlohmann's parser, which keeps its own stack.
constexpr int kMaxFastDepth = 256;

// As Json::parse(text): the document, or a Json::exception.
Json ParseJson(std::string_view text);

// The fast reader alone: true with the document in `out`, or false where ParseJson would hand
// the text over (then `out` is left unspecified).
bool ReadJsonFast(std::string_view text, Json& out);

}  // namespace engine
