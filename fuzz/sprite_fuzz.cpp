// A sprite file (PNG through stb_image), loaded as designer data loads one: by its path under the
// assets folder. A loaded sprite decodes to exactly its pixels; a refused one says why.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/world.h"
#include "fuzz_support.h"
#include "render/sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::ScratchAssets& assets = fuzz::ScratchAssets::Get();
  const std::string path = "sprites/fuzzed.png";
  assets.Write(path, data, size);
  engine::World world;
  world.assets().SetRoot(assets.Root());
  engine::LoadErrors errors;
  const auto sprite = world.assets().Load<engine::Sprite>(path, errors);
  fuzz::RequireRefusalExplained(sprite != nullptr, errors, path);
  if (sprite) {
    const engine::Image& image = sprite->image;
    fuzz::Require(image.width > 0 && image.height > 0, path + ": an image without pixels");
    // Pixels come when the renderer first draws it: decoded here as it would, they fill the
    // image, or the refusal says why.
    std::vector<uint8_t> rgba = image.pixels;
    std::string error;
    const bool decoded = image.decode ? image.decode(rgba, error) : true;
    fuzz::Require(decoded || !error.empty(), path + ": a decode refused without a reason");
    if (decoded) {
      fuzz::Require(rgba.size() == static_cast<size_t>(image.width) * image.height * 4,
                    path + ": pixels that do not fill the image");
    }
  }
  return 0;
}
