#pragma once
// What the windowed tests ask of the shell around the game: run xdotool, xprop or import, read
// what they print, and wait for the game to get somewhere.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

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

}  // namespace app_test
