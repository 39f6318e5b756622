// A renderer takes one material after another all race long (a thrown piece takes the
// material of the vehicle it came from): copying an asset reference into one made by a copy
// allocates nothing for any path up to the room it keeps. Its own executable, since the
// counting allocator replaces the global operator new.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "allocation_counter.h"
#include "core/assets.h"

using namespace engine;

namespace {

struct Look {
  int shade = 0;
};

TEST(AssetRefAllocations, ACopyTakesLongerPathsWithoutAllocating) {
  const AssetRef<Look> brief("materials/a.json", std::make_shared<Look>());
  const AssetRef<Look> longer("materials/vehicles/monster_truck_body_painted.json", std::make_shared<Look>());
  ASSERT_LE(longer.Path().size(), AssetRef<Look>::kPathRoom);
  AssetRef<Look> piece;
  piece = brief;  // as a pooled piece is cloned at load
  const uint64_t before = bench::Allocations();
  for (int i = 0; i < 10; ++i) {
    piece = longer;
    piece = brief;
  }
  EXPECT_EQ(bench::Allocations() - before, 0u);
  EXPECT_EQ(piece.Path(), brief.Path());
  EXPECT_EQ(piece.Get(), brief.Get());
}

}  // namespace
