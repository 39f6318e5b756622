#include "render/sprite.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_MAX_DIMENSIONS 4096
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {
namespace {

bool g_loadsVerify = false;

// The largest texture side nearly every phone takes.
constexpr uint32_t kMaxSide = STBI_MAX_DIMENSIONS;

uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
         static_cast<uint32_t>(bytes[at + 2]) << 8 | static_cast<uint32_t>(bytes[at + 3]);
}

// stb_image sizes its buffers by what a PNG's header and chunk lengths claim before it reads
// them, so a few bytes could cost gigabytes: every chunk must fit in the file, and the image in
// a texture. Anything that is not a PNG is left to stb_image to refuse.
bool ClaimsFit(const std::vector<uint8_t>& bytes, std::string& error) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return true;
  // A chunk whose length and type are there is believed by stb_image, even when the file ends
  // before its checksum, so every such chunk is weighed.
  for (size_t at = 8; at + 8 <= bytes.size();) {
    const uint32_t length = Read32(bytes, at);
    const std::string type(bytes.begin() + static_cast<ptrdiff_t>(at) + 4, bytes.begin() + static_cast<ptrdiff_t>(at) + 8);
    const size_t rest = bytes.size() - at - 8;
    const size_t after = rest >= 4 ? rest - 4 : 0;  // past the length, type and checksum
    if (length > after) {
      std::string shown;
      for (char c : type) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
      error = "the \"" + shown + "\" chunk says " + std::to_string(length) + " bytes, the file has " +
              std::to_string(after) + " after its header";
      return false;
    }
    if (type == "IHDR" && length >= 8) {
      const uint32_t w = Read32(bytes, at + 8), h = Read32(bytes, at + 12);
      if (w > kMaxSide || h > kMaxSide) {
        error = "the image is " + std::to_string(w) + " x " + std::to_string(h) + " pixels: a sprite is at most " +
                std::to_string(kMaxSide) + " on a side";
        return false;
      }
    }
    at += 12 + static_cast<size_t>(length);
  }
  return true;
}

// Takes out the empty image-data chunks of a PNG whose chunks fit (ClaimsFit): they hold nothing,
// and stb_image copies an empty one into a buffer it has not made yet when it comes first.
void DropEmptyDataChunks(std::vector<uint8_t>& bytes) {
  if (bytes.size() < 8 || bytes[1] != 'P' || bytes[2] != 'N' || bytes[3] != 'G') return;
  // As in ClaimsFit, a chunk whose length and type are there counts, checksum or not.
  for (size_t at = 8; at + 8 <= bytes.size();) {
    const uint32_t length = Read32(bytes, at);
    if (length == 0 && std::equal(bytes.begin() + static_cast<ptrdiff_t>(at) + 4,
                                  bytes.begin() + static_cast<ptrdiff_t>(at) + 8, "IDAT")) {
      const size_t end = std::min(at + 12, bytes.size());
      bytes.erase(bytes.begin() + static_cast<ptrdiff_t>(at), bytes.begin() + static_cast<ptrdiff_t>(end));
      continue;
    }
    at += 12 + static_cast<size_t>(length);
  }
}

// The file's bytes, refused when its header claims more than it holds.
bool ReadVetted(const std::string& file, std::vector<uint8_t>& bytes, std::string& error) {
  // A folder opens as a stream on Linux, and reading it then throws from inside the stream.
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    error = "cannot read the image: it is a folder, not a file";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the image: cannot open the file";
    return false;
  }
  // In one read at the file's size: a byte at a time, the main scene's sprites took a millisecond
  // of the start-up.
  const uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > static_cast<uintmax_t>(INT32_MAX)) {
    error = ec ? "cannot read the image: " + ec.message() : "cannot read the image: the file is larger than 2 GB";
    return false;
  }
  bytes.resize(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  if (in.gcount() != static_cast<std::streamsize>(size)) {
    error = "cannot read the image: cannot read the file";
    return false;
  }
  if (!ClaimsFit(bytes, error)) return false;
  DropEmptyDataChunks(bytes);
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    error = "cannot read the image: the file is larger than 2 GB";
    return false;
  }
  return true;
}

// Decodes the whole file.
bool DecodeFile(const std::string& file, int& width, int& height, std::vector<uint8_t>& rgba, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadVetted(file, bytes, error)) return false;
  int channels = 0;
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (!data) {
    error = std::string("cannot read the image: ") + stbi_failure_reason();
    return false;
  }
  rgba.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace

bool LoadImageFile(const std::string& file, Image& out, std::string& error) {
  int w = 0, h = 0;
  if (!DecodeFile(file, w, h, out.pixels, error)) return false;
  out.width = w;
  out.height = h;
  out.format = PixelFormat::Rgba8;
  out.version = UniqueImageVersion();
  return true;
}

void SetSpriteLoadsVerify(bool verify) { g_loadsVerify = verify; }

std::shared_ptr<Sprite> AssetTraits<Sprite>::Load(AssetDatabase& db, const std::string& path,
                                                  LoadErrors& errors) {
  const std::filesystem::path full = db.Resolve(path, errors);
  if (full.empty()) return nullptr;
  auto fail = [&](const std::string& message) {
    LoadError e;
    e.file = path;
    e.message = message;
    errors.Add(e);
    return nullptr;
  };
  const std::string file = full.string();
  // The file is vetted now, its header read; its pixels are decoded when first drawn.
  std::vector<uint8_t> bytes;
  std::string vetError;
  if (!ReadVetted(file, bytes, vetError)) return fail(vetError);
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
    return fail(std::string("cannot read the image: ") + stbi_failure_reason());
  }
  bytes = {};
  if (g_loadsVerify) {
    std::vector<uint8_t> scratch;
    std::string error;
    if (!DecodeFile(file, w, h, scratch, error)) return fail(error);
  }
  auto sprite = std::make_shared<Sprite>();
  Image& image = sprite->image;
  image.width = w;
  image.height = h;
  image.format = PixelFormat::Rgba8;
  image.version = UniqueImageVersion();
  // The file as it is when first drawn; a size that no longer matches is damage too.
  image.decode = [file, path, w, h](std::vector<uint8_t>& rgba, std::string& error) {
    int fw = 0, fh = 0;
    if (!DecodeFile(file, fw, fh, rgba, error)) {
      error = path + ": " + error;
      return false;
    }
    if (fw != w || fh != h) {
      rgba.clear();
      error = path + ": the image changed size since it was loaded";
      return false;
    }
    return true;
  };
  return sprite;
}

}  // namespace engine
