/*
 * Implements a display with no window behind it: one size, fixed at construction, answers every
 * size query, and drawing calls do nothing.
 */
#include "window/display.h"

namespace engine {
namespace {

class NullDisplay final : public Display {
 public:
  explicit NullDisplay(glm::ivec2 size) : size_(size) {}

  bool HasGraphics() const override { return false; }
  const GlContextInfo& ContextInfo() const override { return info_; }
  glm::ivec2 Size() const override { return size_; }
  glm::ivec2 WindowSize() const override { return size_; }
  glm::ivec2 DrawableSize() const override { return size_; }
  PixelRect GameViewport() const override { return {{0, 0}, size_}; }
  bool PumpEvents(Input& input) override {
    // Repeated on each pump, so the input's screen size agrees with Size() though no resize event
    // exists.
    input.SetScreenSize(glm::vec2(size_));
    return false;
  }
  void Present() override {}
  bool ReadPixels(Image&, std::string& error) override {
    error = "a headless run draws no pixels, so there is no screenshot to take";
    return false;
  }
  void SetFullscreen(bool) override {}
  bool Fullscreen() const override { return false; }

 private:
  glm::ivec2 size_;
  GlContextInfo info_;
};

}  // namespace

std::unique_ptr<Display> OpenNullDisplay(glm::ivec2 size) {
  // One bad side replaces both: 0 x 800 becomes 540 x 960, not 540 x 800.
  if (size.x <= 0 || size.y <= 0) size = {540, 960};
  return std::make_unique<NullDisplay>(size);
}

}  // namespace engine
