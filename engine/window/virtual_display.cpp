/*
 * Runs Xvfb and, on request, openbox as child processes, each with a pipe on which a line tells
 * that it is ready. Start sets DISPLAY for the whole process, and openbox inherits it, which is
 * how it finds this server. The destructor goes backwards: openbox, which is a client of the
 * server, then Xvfb, then DISPLAY.
 */
#include "window/virtual_display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace engine {

namespace {

// Reads one line from `fd` within `seconds`; false when nothing came in time.
bool ReadLine(int fd, std::string& line, int seconds) {
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, seconds * 1000) <= 0) return false;
    char c;
    // Reading single bytes leaves whatever follows the newline in the pipe for the next call. A
    // read of 0 means that no writer is left, so a child that dies ends the wait early.
    if (read(fd, &c, 1) != 1) return false;
    if (c == '\n') return true;
    line += c;
  }
}

}  // namespace

bool StopChildProcess(int pid, const char* what, int graceMilliseconds) {
  // kill() takes 0 and negative pids as process groups or every process, so a pid that was never
  // set must not reach it.
  if (pid <= 0) return true;
  kill(pid, SIGTERM);
  int status = 0;
  for (int waited = 0; waited < graceMilliseconds; waited += 10) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    // An error other than EINTR, such as ECHILD, means there is no child left to wait for, which
    // counts as ended.
    if (done == pid || (done < 0 && errno != EINTR)) return true;
    usleep(10 * 1000);
  }
  std::fprintf(stderr, "%s did not stop within %d ms of SIGTERM; killing it\n", what, graceMilliseconds);
  kill(pid, SIGKILL);
  // SIGKILL cannot be caught, so this wait may block; it is repeated only when a signal interrupts
  // it.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return false;
}

VirtualDisplay::~VirtualDisplay() {
  StopChildProcess(windowManagerPid_, "openbox");
  StopChildProcess(pid_, "Xvfb");
  if (hadPrevious_) setenv("DISPLAY", previous_.c_str(), 1);
  else unsetenv("DISPLAY");
}

std::unique_ptr<VirtualDisplay> VirtualDisplay::Start(glm::ivec2 screenSize, std::string& error) {
  int fds[2];
  if (pipe(fds) != 0) {
    error = "cannot start Xvfb: no pipe";
    return nullptr;
  }
  // Only the read end closes on exec. The write end must stay open in Xvfb, which gets its number
  // as an argument.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);

  const std::string fd = std::to_string(fds[1]);
  // For 1280 by 720 this is "1280x720x24", the last number being the colour depth.
  const std::string screen = std::to_string(screenSize.x) + "x" + std::to_string(screenSize.y) + "x24";
  std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen,
                                   "-nolisten", "tcp", "-noreset"};
  std::vector<char*> argv;
  // The pointers lead into the strings of `args`, so `args` must stay unchanged until the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held its own write end, the read would never see end of file if Xvfb exited.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    error = "cannot start Xvfb (is it installed? scripts/install-deps installs it)";
    return nullptr;
  }

  // From here the object owns the process, so an early return also stops the server.
  std::unique_ptr<VirtualDisplay> display(new VirtualDisplay());
  display->pid_ = pid;
  if (const char* previous = std::getenv("DISPLAY")) {
    display->hadPrevious_ = true;
    display->previous_ = previous;
  }
  // Xvfb writes the display number and a newline once it accepts connections.
  std::string number;
  ReadLine(fds[0], number, 20);
  close(fds[0]);
  if (number.empty()) {
    error = "Xvfb did not start within 20 seconds";
    return nullptr;  // the destructor stops it
  }
  display->name_ = ":" + number;
  setenv("DISPLAY", display->name_.c_str(), 1);
  return display;
}

bool VirtualDisplay::StartWindowManager(std::string& error) {
  if (windowManagerPid_ > 0) return true;
  int fds[2];
  if (pipe(fds) != 0) {
    error = "cannot start the window manager: no pipe";
    return false;
  }
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  // Openbox runs the --startup command once it manages the screen; its line is the signal.
  std::vector<std::string> args = {"openbox", "--sm-disable", "--startup", "echo managing"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The startup command inherits openbox's standard output, so its echo arrives in this pipe.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "openbox", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    error = "cannot start openbox (is it installed? scripts/install-deps installs it)";
    return false;
  }
  // Stored before the wait, so that the destructor stops openbox even if it never reports.
  windowManagerPid_ = pid;
  // Openbox may say other things on the way (a missing menu file, say).
  bool ready = false;
  // ReadLine appends, so the line is cleared between rounds.
  for (std::string line; !ready && ReadLine(fds[0], line, 20); line.clear()) ready = line == "managing";
  close(fds[0]);
  if (!ready) error = "openbox did not take the screen " + name_ + " within 20 seconds";
  return ready;
}

}  // namespace engine
