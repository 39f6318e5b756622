/*
 * Checks an image's dimensions against its buffer, then has stb_image_write encode it to disk.
 */
#include "window/png_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace engine {

bool WritePng(const Image& image, const std::string& path, std::string& error) {
  // The writer reads width * height * 4 bytes unchecked, so a 2 x 3 image must hold exactly 24.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
    error = "cannot write " + path + ": the image is empty or its pixel count is wrong";
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                      image.width * 4)) {
    error = "cannot write " + path + ": the file cannot be created";
    return false;
  }
  return true;
}

}  // namespace engine
