#include "window/display.h"

#include "window/png_file.h"

namespace engine {

bool Display::SaveScreenshot(const std::string& path, std::string& error) {
  Image image;
  if (!ReadPixels(image, error)) return false;
  return WritePng(image, path, error);
}

}  // namespace engine
