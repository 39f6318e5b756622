/*
 * Finds the known name nearest to a typed one and words it as a hint. DidYouMean asks ClosestName,
 * which runs the edit distance on names whose length makes a match possible.
 */
#include "core/name_hint.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Optimal string alignment distance, ignoring case.
size_t Distance(std::string_view a, std::string_view b) {
  const size_t n = a.size(), m = b.size();
  std::vector<size_t> prev2(m + 1), prev(m + 1), row(m + 1);
  // Building j characters from an empty prefix takes j insertions.
  for (size_t j = 0; j <= m; ++j) prev[j] = j;
  for (size_t i = 1; i <= n; ++i) {
    row[0] = i;
    for (size_t j = 1; j <= m; ++j) {
      const bool same = Lower(a[i - 1]) == Lower(b[j - 1]);
      row[j] = std::min({prev[j] + 1, row[j - 1] + 1, prev[j - 1] + (same ? 0 : 1)});
      // The last two characters match crosswise, so "sp" against "ps" costs one edit on top of the
      // row two back, not two.
      if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1])) {
        row[j] = std::min(row[j], prev2[j - 2] + 1);
      }
    }
    // Rotates the three buffers: the finished row becomes prev, and the oldest is overwritten
    // next.
    std::swap(prev2, prev);
    std::swap(prev, row);
  }
  return prev[m];
}

}  // namespace

std::string ClosestName(std::string_view typed, const std::vector<std::string>& known) {
  // Names this long are not typed by hand; comparing them would only cost time.
  if (typed.empty() || typed.size() > 200) return {};
  const size_t allowed = std::max<size_t>(1, typed.size() / 3);
  std::string best;
  size_t bestDistance = allowed + 1;
  for (const std::string& name : known) {
    // The distance is at least the difference in length, so these could not qualify. Five letters
    // allow 1 edit, nine allow 3.
    if (name.size() > typed.size() + allowed || name.size() + allowed < typed.size()) continue;
    const size_t d = Distance(typed, name);
    if (d < bestDistance) best = name, bestDistance = d;
  }
  return best;
}

std::string DidYouMean(std::string_view typed, const std::vector<std::string>& known) {
  const std::string name = ClosestName(typed, known);
  return name.empty() || name == typed ? std::string() : " (did you mean \"" + name + "\"?)";
}

}  // namespace engine
