#pragma once
// What the windowed tests ask of the shell around the game: start the game with its output in
// files, run xdotool, xprop or import, read what they print, and wait for the game to get
// somewhere.
#include <spawn.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include "window/virtual_display.h"

extern char** environ;

namespace app_test {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Polls `done` until it holds or `seconds` have passed; its last answer.
inline bool WaitFor(const std::function<bool()>& done, double seconds, int pollMilliseconds = 100) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(pollMilliseconds));
  }
  return done();
}

inline int Shell(const std::string& command) { return std::system(command.c_str()); }

// What a command prints on standard output, or "" when it fails.
inline std::string Output(const std::string& command, const std::filesystem::path& scratch) {
  const std::filesystem::path out = scratch / "output.txt";
  if (Shell(command + " > " + out.string() + " 2>/dev/null") != 0) return "";
  return ReadFile(out);
}

// One "KEY=VALUE" line of xdotool getwindowgeometry --shell, or -1.
inline int ShellValue(const std::string& text, const std::string& key) {
  const size_t at = text.find(key + "=");
  return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size() + 1);
}

// The game started through `sh -c "exec GAME ARGS > OUT 2> ERR"` (ERR may be /dev/null), and
// stopped when this goes, however the test leaves: SIGTERM, and SIGKILL if it lingers.
class GameInShell {
 public:
  GameInShell(const std::string& arguments, const std::filesystem::path& out, const std::string& err) {
    const std::string command = std::string("exec ") + SCRAPRUSH_EXE + " " + arguments + " > " + out.string() + " 2> " + err;
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    if (posix_spawnp(&pid_, "sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
  }
  ~GameInShell() { Stop(); }
  GameInShell(const GameInShell&) = delete;
  GameInShell& operator=(const GameInShell&) = delete;

  bool Started() const { return pid_ > 0; }
  void Stop() {
    engine::StopChildProcess(pid_, "the game");
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

}  // namespace app_test
