/*
 * Recognises CPU renderers by name and saves the current frame as a PNG through whichever display
 * implements ReadPixels.
 */
#include "window/display.h"

#include <algorithm>
#include <cctype>

#include "window/png_file.h"

namespace engine {

bool SoftwareRasterizer(std::string_view renderer) {
  std::string lower(renderer);
  // Taken as unsigned char because std::tolower is undefined for negative values, which plain char
  // can hold.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* name : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "swiftshader"}) {
    if (lower.find(name) != std::string::npos) return true;
  }
  return false;
}

bool Display::SaveScreenshot(const std::string& path, std::string& error) {
  Image image;
  if (!ReadPixels(image, error)) return false;
  return WritePng(image, path, error);
}

}  // namespace engine
