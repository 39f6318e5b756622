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

// Sends SIGTERM to a child process and reaps it; when it has not ended after the grace period
// it is killed. An X server has been seen to hang on its way out on a loaded machine, and a
// test must not hang with it. True when it ended on SIGTERM, false when it had to be killed.
bool StopChildProcess(int pid, const char* what, int graceMilliseconds = 5000);

}  // namespace engine
