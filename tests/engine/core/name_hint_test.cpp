// "Did you mean": the known name closest to a typed one, when it is close enough to be meant.
#include <gtest/gtest.h>

#include "core/name_hint.h"

namespace {

TEST(NameHint, SuggestsTheNameMeantAndNothingFarOff) {
  const std::vector<std::string> known = {"enemyCount", "spawnPoints", "spawnUser", "spawnEnemy", "userPlayer", "enemy"};
  struct Case {
    const char* typed;
    const char* expected;
  };
  const Case cases[] = {
      {"enemyCont", "enemyCount"},     // a letter left out
      {"enemyCuont", "enemyCount"},    // two neighbours swapped: one edit
      {"EnemyCount", "enemyCount"},    // case is no difference
      {"spawnpoint", "spawnPoints"},   // case and a letter
      {"enemi", "enemy"},              // short names: one edit
      {"enmy", "enemy"},
      {"spwnUsr", "spawnUser"},        // two edits in nine letters
      {"enemyKount", "enemyCount"},
      {"eny", ""},                     // two edits in three letters is another word
      {"speed", ""},
      {"", ""},
      {"timeLimit", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::ClosestName(c.typed, known), c.expected) << c.typed;
  EXPECT_EQ(engine::DidYouMean("enemyCont", known), " (did you mean \"enemyCount\"?)");
  EXPECT_EQ(engine::DidYouMean("enemy", known), "") << "a known name is not a typo";
  EXPECT_EQ(engine::DidYouMean(std::string(100000, 'x'), known), "") << "no time spent on a name nobody typed";
}

}  // namespace
