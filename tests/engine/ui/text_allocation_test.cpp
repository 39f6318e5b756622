// A count on screen (coins, a timer) changes its digits all race long: once it has shown, a new
// value and a new number of digits allocate nothing, neither in the text's own lists nor in the
// font's glyph table. Its own executable, since the counting allocator replaces the global
// operator new.
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "ui/text.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

class CounterText : public UiFixture {};

TEST_F(CounterText, NewValuesAndMoreDigitsAllocateNothingOnceShown) {
  Entity* canvas = MakeCanvas("Hud");
  RectTransform* rt = MakeElement(canvas, "Coins", {0.5f, 1}, {0, -100}, {400, 100});
  auto* text = rt->entity().AddComponent<Text>();
  text->fontSize = 48;
  text->text = "0";
  // A label beside it, longer than any count: the frame's draw list has room for every quad
  // the count will ever add, as a game's busy screen has.
  RectTransform* label = MakeElement(canvas, "Label", {0.5f, 1}, {0, -250}, {1000, 100});
  label->entity().AddComponent<Text>()->text = "COINS COLLECTED IN THIS RACE";
  Frames(2);
  ASSERT_FALSE(ui.DrawList().Quads().empty()) << "the font did not load: nothing was drawn";
  // The values as they come, prepared beforehand: making the strings is not the text's cost.
  std::vector<std::string> values;
  for (int v = 1; v <= 1200; v += 7) values.push_back(std::to_string(v));
  const uint64_t before = bench::Allocations();
  for (const std::string& v : values) {
    text->text.assign(v);
    Frames();
  }
  EXPECT_EQ(bench::Allocations() - before, 0u);
}

}  // namespace
}  // namespace uitest
