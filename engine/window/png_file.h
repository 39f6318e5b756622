#pragma once
// PNG files of RGBA images (screenshots, test images).
#include <string>

#include "core/image.h"

namespace engine {

// Writes `image` as an RGBA PNG. Returns false with a message naming the file on failure.
bool WritePng(const Image& image, const std::string& path, std::string& error);

}  // namespace engine
