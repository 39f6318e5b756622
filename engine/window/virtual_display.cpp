#include "window/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

extern char** environ;

namespace engine {

VirtualDisplay::~VirtualDisplay() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (hadPrevious_) setenv("DISPLAY", previous_.c_str(), 1);
  else unsetenv("DISPLAY");
}

std::unique_ptr<VirtualDisplay> VirtualDisplay::Start(glm::ivec2 screenSize, std::string& error) {
  int fds[2];
  if (pipe(fds) != 0) {
    error = "cannot start Xvfb: no pipe";
    return nullptr;
  }
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);

  const std::string fd = std::to_string(fds[1]);
  const std::string screen = std::to_string(screenSize.x) + "x" + std::to_string(screenSize.y) + "x24";
  std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen,
                                   "-nolisten", "tcp", "-noreset"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    error = "cannot start Xvfb (is it installed? scripts/install-deps installs it)";
    return nullptr;
  }

  std::unique_ptr<VirtualDisplay> display(new VirtualDisplay());
  display->pid_ = pid;
  if (const char* previous = std::getenv("DISPLAY")) {
    display->hadPrevious_ = true;
    display->previous_ = previous;
  }
  // Xvfb writes the display number and a newline once it accepts connections.
  std::string number;
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 20000) <= 0) break;
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    error = "Xvfb did not start within 20 seconds";
    return nullptr;  // the destructor stops it
  }
  display->name_ = ":" + number;
  setenv("DISPLAY", display->name_.c_str(), 1);
  return display;
}

}  // namespace engine
