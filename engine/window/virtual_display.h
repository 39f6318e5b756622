#pragma once
// A private X server (Xvfb) for windowed tests and benchmarks: they must run on machines with
// no display at all. Start() launches Xvfb on a free display number (Xvfb picks it and reports
// it through -displayfd) and points DISPLAY at it; the destructor stops the server and restores
// DISPLAY. Rendering then goes through Mesa's software rasteriser. StartWindowManager() adds a
// small window manager (Openbox) for tests that need one: title bars, placement, fullscreen as
// a desktop does it.
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine {

class VirtualDisplay {
 public:
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  static std::unique_ptr<VirtualDisplay> Start(glm::ivec2 screenSize, std::string& error);
  const std::string& Name() const { return name_; }  // ":N"
  // Returns once the window manager manages the screen; stopped with the display.
  bool StartWindowManager(std::string& error);

 private:
  VirtualDisplay() = default;
  int pid_ = -1;
  int windowManagerPid_ = -1;
  std::string name_;
  std::string previous_;
  bool hadPrevious_ = false;
};

}  // namespace engine
