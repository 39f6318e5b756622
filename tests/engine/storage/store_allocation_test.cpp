// Saving a coin or a setting in play costs no heap block of ours: every coin is written through
// to the file the moment it is won, in frames that must not allocate. Its own executable, since
// the counting allocator replaces the global operator new (SQLite's own memory is not counted).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "allocation_counter.h"
#include "storage/storage.h"

namespace engine {
namespace {

TEST(StoreAllocations, NoneForWritesAndReadsOfAWarmStore) {
  const auto dir = std::filesystem::temp_directory_path() / ("scr-store-alloc-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  {
    auto storage = Storage::Open(dir);
    ASSERT_TRUE(storage);
    storage->SaveFile().SetInt("Currency", 1);  // warm: statements prepared, pages cached
    storage->Preferences().SetInt("IsSoundEnabled", 1);
    const uint64_t before = bench::Allocations();
    for (int i = 0; i < 100; ++i) {
      storage->SaveFile().SetInt("Currency", storage->SaveFile().GetInt("Currency", 0) + 1);
      storage->Preferences().SetInt("IsSoundEnabled", i & 1);
    }
    EXPECT_EQ(bench::Allocations() - before, 0u);
    EXPECT_EQ(storage->SaveFile().GetInt("Currency", 0), 101);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
