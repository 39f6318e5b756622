/*
 * Builds the report as one SVG string, appended to from top to bottom. ReportSvg gives each level
 * a horizontal band with a caption and four panels; Bin turns the races into counts and Histogram
 * draws them, except for the places, which arrive already counted in the summary. `levels` and
 * `races` are parallel: the same index must mean the same level in both. Writing the string to a
 * file is left to the caller.
 */
#include "sim_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace app {
namespace {

constexpr int kPanelWidth = 300;
constexpr int kPanelHeight = 150;
constexpr int kGap = 24;
// The 70 pixels beyond the panel hold the caption and the panel titles: panels start 48 below the
// top of the band, which leaves 22 before the next one.
constexpr int kBandHeight = kPanelHeight + 70;
constexpr int kLeft = 20;

// Quotes pass unchanged, so the result fits between tags but not inside an attribute value.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

// All arguments are doubles, so formats must use %g or %f even for whole numbers. Arguments the
// format does not mention are ignored. The text is cut at 255 characters, so strings of unknown
// length are appended outside this call.
std::string Format(const char* format, double a = 0, double b = 0, double c = 0, double d = 0) {
  char text[256];
  std::snprintf(text, sizeof text, format, a, b, c, d);
  return text;
}

// One histogram: `counts` bars over [`low`, `high`), labelled below with `labels` (one per bar,
// or the axis ends when empty), with `title` above.
void Histogram(std::string& svg, int x, int y, const std::string& title, const std::vector<int>& counts,
               const std::vector<std::string>& labels, const std::string& color, const std::string& marker = "",
               double markerAt = -1) {
  svg += Format("<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"#F5F7FB\" stroke=\"#C9D1E0\"/>\n", x, y,
                kPanelWidth, kPanelHeight);
  svg += Format("<text x=\"%g\" y=\"%g\" font-size=\"12\" fill=\"#23304A\">", x + 4, y - 6) + Escape(title) + "</text>\n";
  // Needs at least one count. The callers pass a fixed number of bins or `places`, which Summarize
  // makes at least two long.
  const int top = *std::max_element(counts.begin(), counts.end());
  // Leaves 120 pixels for the bars: 8 stay free above them and 22 below for the labels.
  const double barArea = kPanelHeight - 30;
  const double width = static_cast<double>(kPanelWidth - 10) / std::max<size_t>(counts.size(), 1);
  for (size_t i = 0; i < counts.size(); ++i) {
    // The tallest bar fills the area and the others scale to it: 4 under a top of 8 is 60 pixels
    // high. When all counts are 0 the test avoids dividing by zero.
    const double h = top > 0 ? barArea * counts[i] / top : 0;
    const double bx = x + 5 + width * static_cast<double>(i);
    // SVG's y axis points down, so a bar starts at the base line minus its height. One pixel is
    // left free on each side of it.
    svg += Format("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"", bx + 1,
                  y + 8 + barArea - h, std::max(width - 2, 1.0), h) + color + "\"/>\n";
    // Numbers need bars at least 14 pixels wide: 20 bins give 14.5 and show them, 30 bins give
    // about 9.7 and do not.
    if (counts[i] > 0 && width >= 14) {
      svg += Format("<text x=\"%.1f\" y=\"%.1f\" font-size=\"9\" text-anchor=\"middle\" fill=\"#23304A\">%g</text>\n",
                    bx + width / 2, y + 6 + barArea - h, counts[i]);
    }
    if (i < labels.size() && !labels[i].empty()) {
      svg += Format("<text x=\"%.1f\" y=\"%.1f\" font-size=\"9\" text-anchor=\"middle\" fill=\"#55627D\">", bx + width / 2,
                    y + kPanelHeight - 8) + Escape(labels[i]) + "</text>\n";
    }
  }
  // `markerAt` is measured in bins, not in the value's own unit, and a negative one draws nothing.
  // A median of 62 s in 5 s bins is passed as 12.4.
  if (markerAt >= 0) {
    const double mx = x + 5 + width * markerAt;
    svg += Format("<line x1=\"%.1f\" y1=\"%g\" x2=\"%.1f\" y2=\"%g\" stroke=\"#E0453A\" stroke-width=\"1.5\" "
                  "stroke-dasharray=\"4 3\"/>\n", mx, y + 4, mx, y + 8 + barArea);
    svg += Format("<text x=\"%.1f\" y=\"%g\" font-size=\"9\" fill=\"#E0453A\">", mx + 3, y + 16) + Escape(marker) +
           "</text>\n";
  }
}

// Counts of `value(race)` in `bins` bins of `step` from `low`; values past the ends go to the end bins.
std::vector<int> Bin(const std::vector<RaceResult>& races, const std::function<double(const RaceResult&)>& value,
                     double low, double step, int bins, bool endedOnly) {
  std::vector<int> counts(static_cast<size_t>(bins), 0);
  for (const RaceResult& r : races) {
    // A race without a winner has length 0 and would otherwise pile up in the first bar of the
    // length panel.
    if (endedOnly && !r.figures.ended) continue;
    // With `low` 0, `step` 5 and 30 bins, 37 falls into bin 7, while 400 would be bin 80 and is
    // held at 29.
    const int i = std::clamp(static_cast<int>(std::floor((value(r) - low) / step)), 0, bins - 1);
    ++counts[static_cast<size_t>(i)];
  }
  return counts;
}

// Shared by CrashBinWidth and the crashes panel: the width is only right for this number of bins.
constexpr int kCrashBins = 20;

}  // namespace

int CrashBinWidth(const std::vector<std::vector<RaceResult>>& races) {
  int most = 0;
  for (const std::vector<RaceResult>& level : races)
    for (const RaceResult& r : level) most = std::max(most, r.figures.crashes);
  const int width = (most + kCrashBins) / kCrashBins;  // the smallest width with most < kCrashBins * width
  // Rounds an odd width up to even. A most of 39 gives 59 / 20 = 2, covering 0 to 39; a most of 40
  // gives 3, rounded to 4, covering 0 to 79.
  return std::max(2, width + width % 2);
}

std::string ReportSvg(const std::vector<LevelSummary>& levels, const std::vector<std::vector<RaceResult>>& races) {
  const int width = kLeft * 2 + 4 * kPanelWidth + 3 * kGap;
  const int height = 60 + kBandHeight * static_cast<int>(levels.size());
  std::string svg = Format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" "
                           "viewBox=\"0 0 %g %g\" font-family=\"DejaVu Sans, sans-serif\">\n", width, height, width, height);
  svg += Format("<rect width=\"%g\" height=\"%g\" fill=\"#FFFFFF\"/>\n", width, height);
  // Every level's crashes on one scale, so the bands compare at a glance.
  const int crashBin = CrashBinWidth(races);
  svg += Format("<text x=\"%g\" y=\"30\" font-size=\"18\" font-weight=\"bold\" fill=\"#23304A\">", kLeft) +
         "Scrap Rush simulator: races per level with the built-in player</text>\n";
  for (size_t li = 0; li < levels.size(); ++li) {
    const LevelSummary& s = levels[li];
    const std::vector<RaceResult>& rs = races[li];
    const int y = 60 + kBandHeight * static_cast<int>(li);
    svg += Format("<text x=\"%g\" y=\"%g\" font-size=\"14\" font-weight=\"bold\" fill=\"#23304A\">", kLeft, y + 14) +
           Escape("Level " + std::to_string(s.level) + " (" + s.scene + ")") + "</text>\n";
    // The caption is put together from three Format calls because each takes at most four numbers.
    svg += Format("<text x=\"%g\" y=\"%g\" font-size=\"11\" fill=\"#55627D\">", kLeft + 170, y + 14) +
           Escape(Format("%g races, %.0f%% ended, user wins %.1f%%, ", s.races, s.EndedShare(), s.WinRate()) +
                  Format("crashes %.1f, break-downs %.1f, pieces thrown %.1f / collected %.1f, ", s.crashes,
                         s.breakDowns, s.piecesThrown, s.piecesCollected) +
                  Format("evolutions user %.1f / winner %.1f, coins %.1f per race", s.userEvolutions,
                         s.winnerEvolutions, s.coins)) +
           "</text>\n";
    const int py = y + 48;
    int px = kLeft;
    // Race length: 5 s bins over 0-150 s.
    std::vector<std::string> lengthLabels(30);
    // Only every fifth bar is labelled (0, 25, 50, ...), as the bars are too narrow for a label
    // each. The other entries stay empty and are skipped.
    for (int i = 0; i < 30; i += 5) lengthLabels[static_cast<size_t>(i)] = std::to_string(i * 5);
    Histogram(svg, px, py, Format("race length, s (median %.1f)", s.lengthMedian),
              Bin(rs, [](const RaceResult& r) { return r.figures.Length(); }, 0, 5, 30, true), lengthLabels, "#4C7BD9",
              "median", s.lengthMedian / 5);
    px += kPanelWidth + kGap;
    std::vector<std::string> placeLabels;
    // The last entry of `places` counts races without a place, so the numbers stop one short of
    // it: 4 racers give 5 bars, labelled 1 to 4 and "none".
    for (size_t p = 1; p < s.places.size(); ++p) placeLabels.push_back(std::to_string(p));
    placeLabels.push_back("none");
    Histogram(svg, px, py, Format("user's place (wins %.1f%%)", s.WinRate()), s.places, placeLabels, "#3DB37A");
    px += kPanelWidth + kGap;
    std::vector<std::string> crashLabels(kCrashBins);
    for (int i = 0; i < kCrashBins; i += 4) crashLabels[static_cast<size_t>(i)] = std::to_string(i * crashBin);
    // Races that did not end are counted here too, which matches the mean in the title, taken over
    // all races.
    Histogram(svg, px, py, Format("crashes per race, bins of %g (mean %.1f)", crashBin, s.crashes),
              Bin(rs, [](const RaceResult& r) { return r.figures.crashes; }, 0, crashBin, kCrashBins, false),
              crashLabels, "#E08A4A");
    px += kPanelWidth + kGap;
    std::vector<std::string> evoLabels;
    for (int i = 0; i < 8; ++i) evoLabels.push_back(std::to_string(i));
    // One bin per evolution; the last bar, labelled 7, also takes every higher number.
    Histogram(svg, px, py, Format("winner's evolutions (median %g)", s.winnerEvolutionsMedian),
              Bin(rs, [](const RaceResult& r) { return r.figures.winnerEvolutions; }, 0, 1, 8, true), evoLabels,
              "#9B6BD9");
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace app
