#pragma once
// "Did you mean" for names typed in designer data: the known name closest to a mistyped one, by
// edit distance (a swap of two neighbours counts as one edit, case differences as none), when
// it is close enough to be the name meant.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The closest of `known` to `typed`, or empty when none is close: at most one edit for short
// names, about one in three for longer ones.
std::string ClosestName(std::string_view typed, const std::vector<std::string>& known);
// " (did you mean \"speed\"?)", or empty.
std::string DidYouMean(std::string_view typed, const std::vector<std::string>& known);

}  // namespace engine
