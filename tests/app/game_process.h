#pragma once
// The scraprush executable in the background while the test changes its files and reads its
// lines as they come (GameProcess); run to its end, see run_game.h.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "run_game.h"

namespace app_test {

class GameProcess {
 public:
  explicit GameProcess(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 1);
      dup2(fds[1], 2);
      close(fds[0]);
      close(fds[1]);
      std::vector<char*> argv{const_cast<char*>(SCRAPRUSH_EXE)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(SCRAPRUSH_EXE, argv.data());
      _exit(127);
    }
    close(fds[1]);
    fd_ = fds[0];
  }
  ~GameProcess() {
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Reads until a line holding `text` arrives after the lines read so far (true), the output
  // ends or `seconds` pass (false).
  bool WaitFor(const std::string& text, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      for (; next_ < lines_.size(); ++next_) {
        if (lines_[next_].find(text) != std::string::npos) return ++next_, true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return false;
    }
  }
  // Waits for the end, reading every line up to it (a slow build may be silent for a while
  // before its last words); the exit status.
  int Finish() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (!ended_ && std::chrono::steady_clock::now() < end) ReadSome(1000);
    int raw = 0;
    if (pid_ > 0 && waitpid(pid_, &raw, 0) == pid_) status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return status_;
  }
  // Every line read so far.
  std::string All() const {
    std::string out;
    for (const std::string& l : lines_) out += l + "\n";
    return out + partial_;
  }
  // Lines holding `text` among those after line `from`.
  size_t Count(const std::string& text, size_t from = 0) const {
    size_t n = 0;
    for (size_t i = from; i < lines_.size(); ++i) n += lines_[i].find(text) != std::string::npos;
    return n;
  }
  size_t LinesRead() const { return next_; }

 private:
  bool ReadSome(int milliseconds) {
    if (fd_ < 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, milliseconds) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) {
      ended_ = true;
      return false;
    }
    partial_.append(buffer, static_cast<size_t>(n));
    for (size_t nl; (nl = partial_.find('\n')) != std::string::npos; partial_.erase(0, nl + 1)) {
      lines_.push_back(partial_.substr(0, nl));
    }
    return true;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  int status_ = -1;
  bool ended_ = false;  // the output closed: the game has gone
  std::vector<std::string> lines_;
  std::string partial_;
  size_t next_ = 0;
};

}  // namespace app_test
