// A sprite file's header is designer data too: a few bytes that claim gigabytes (a chunk longer
// than the file, an image larger than any texture) are refused by what they claim, before any
// memory is spent on it, with an error that says what is wrong.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/world.h"
#include "render/sprite.h"
#include "window/png_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));  // big-endian
}

class SpriteLimits : public testing::Test {
 protected:
  SpriteLimits() {
    fs::create_directories(root_ / "sprites");
    world_.assets().SetRoot(root_);
    Image image;
    image.width = 4;
    image.height = 2;
    image.pixels.assign(4 * 2 * 4, 200);
    std::string error;
    EXPECT_TRUE(WritePng(image, (root_ / "sprites/small.png").string(), error)) << error;
    std::ifstream in(root_ / "sprites/small.png", std::ios::binary);
    png_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ~SpriteLimits() override { fs::remove_all(root_); }

  // The error of loading `bytes` as a sprite, or "loaded".
  std::string Load(const std::vector<uint8_t>& bytes) {
    const std::string name = "sprites/case" + std::to_string(cases_++) + ".png";
    std::ofstream(root_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    LoadErrors errors;
    if (world_.assets().Load<Sprite>(name, errors)) return "loaded";
    EXPECT_EQ(errors.Count(), 1u);
    return errors.Empty() ? "" : errors.All()[0].message;
  }

  const fs::path root_ = fs::path(testing::TempDir()) / ("scr-sprite-limits-" + std::to_string(::getpid()));
  World world_;
  std::vector<uint8_t> png_;  // a 4 x 2 PNG: signature, IHDR at 8, then IDAT and IEND
  int cases_ = 0;
};

TEST_F(SpriteLimits, AHeaderClaimingMoreThanTheFileHoldsIsRefused) {
  ASSERT_EQ(Load(png_), "loaded");
  std::vector<uint8_t> longChunk = png_;
  Put32(longChunk, 33, 1157630069);  // the IDAT after the 25-byte IHDR chunk: 1.1 GB in a tiny file
  EXPECT_EQ(Load(longChunk), "the \"IDAT\" chunk says 1157630069 bytes, the file has " +
                                 std::to_string(png_.size() - 33 - 12) + " after its header");
  // The same claim in a file cut off right after the chunk's length and type: there is no room
  // for even its checksum, and the claim still must not be believed.
  std::vector<uint8_t> cutShort(longChunk.begin(), longChunk.begin() + 33 + 8);
  EXPECT_EQ(Load(cutShort), "the \"IDAT\" chunk says 1157630069 bytes, the file has 0 after its header");
  std::vector<uint8_t> wide = png_;
  Put32(wide, 16, 20000);  // IHDR width: 20000 x 2
  EXPECT_EQ(Load(wide), "the image is 20000 x 2 pixels: a sprite is at most 4096 on a side");
  std::vector<uint8_t> tall = png_;
  Put32(tall, 20, 5000);
  EXPECT_EQ(Load(tall), "the image is 4 x 5000 pixels: a sprite is at most 4096 on a side");
}

// A sprite path that names a folder is refused by name (reading a folder threw from inside the
// stream, past every error check).
TEST_F(SpriteLimits, AFolderIsNoImage) {
  fs::create_directories(root_ / "sprites/folder.png");
  LoadErrors errors;
  EXPECT_EQ(world_.assets().Load<Sprite>("sprites/folder.png", errors), nullptr);
  ASSERT_EQ(errors.Count(), 1u);
  EXPECT_NE(errors.All()[0].message.find("it is a folder, not a file"), std::string::npos) << errors.All()[0].message;
}

// An empty data chunk holds no pixels, first or not: the image is the same (stb_image copied the
// empty chunk into a buffer it had not made yet, which the fuzz build's sanitizers report).
TEST_F(SpriteLimits, EmptyDataChunksChangeNothing) {
  const std::vector<uint8_t> emptyChunk = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
  for (const size_t at : {size_t{33}, png_.size() - 12}) {  // before the IDAT, and before IEND
    std::vector<uint8_t> bytes = png_;
    bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(at), emptyChunk.begin(), emptyChunk.end());
    EXPECT_EQ(Load(bytes), "loaded") << "at " << at;
  }
}

}  // namespace
}  // namespace engine
