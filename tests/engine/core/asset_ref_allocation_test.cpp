// A renderer takes one material after another all race long (a thrown piece takes the
// material of the vehicle it came from), and a clone copies every reference of its template:
// copying an asset reference allocates nothing, whatever the length of its path. Its own
// executable, since the counting allocator replaces the global operator new.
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

TEST(AssetRefAllocations, CopiesAllocateNothingWhateverTheirPaths) {
  const AssetRef<Look> brief("materials/a.json", std::make_shared<Look>());
  const AssetRef<Look> longer("materials/vehicles/monster_truck_body_painted_with_a_long_name.json",
                              std::make_shared<Look>());
  const uint64_t before = bench::Allocations();
  AssetRef<Look> piece;
  piece = brief;  // as a piece is cloned at load
  AssetRef<Look> copied(longer);
  for (int i = 0; i < 10; ++i) {
    piece = longer;
    piece = brief;
  }
  EXPECT_EQ(bench::Allocations() - before, 0u);
  EXPECT_EQ(piece.Path(), brief.Path());
  EXPECT_EQ(piece.Get(), brief.Get());
  EXPECT_EQ(copied.Path(), longer.Path());
  EXPECT_EQ(AssetRef<Look>().Path(), "");
}

}  // namespace
