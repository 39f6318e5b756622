#pragma once
// Runs the scraprush executable and reads what it prints and its exit status.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace app_test {

struct Result {
  int status = -1;
  std::string out;  // standard output and error together
};

// `prefix` goes before the executable, such as "timeout 60 " for a run that must not hang;
// `streams` says which output to keep.
inline Result RunGame(const std::string& args, const std::string& prefix = "", const std::string& streams = "2>&1") {
  Result r;
  const std::string command = prefix + std::string(SCRAPRUSH_EXE) + " " + args + " " + streams;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.out.append(buffer.data(), n);
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

}  // namespace app_test
