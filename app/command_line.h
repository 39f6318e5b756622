#pragma once
// The command line of scraprush. Parsing never exits the process: it returns the options or a
// usage error that main() prints with exit status 2.
//
// Every option is one entry of the table in command_line.cpp: its name, its value's name, its
// lines of --help and what it sets. Options with a value take it as the next word or after an
// equals sign (--level 3, --level=3).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  enum class Command { Play, Check, BakeNavmesh, Fields, Sim, Help, Version } command = Command::Play;
  std::string fieldsType;  // `fields TYPE`: the one type to describe
  bool headless = false;
  bool autoplay = false;
  bool chaos = false;  // a second, random player (soak runs)
  bool trace = false;
  bool traceTime = false;  // each trace line starts with the game time (implies trace)
  bool gles = false;
  bool log = false;  // keep the log on for development, to standard error
  bool stats = false;  // print the run's speed and memory figures when it ends
  bool watch = false;  // headless: reload designer data when saved (a window always does)
  std::optional<int> level;
  std::optional<uint64_t> seed;
  std::optional<double> maxSeconds;
  std::optional<int> races;  // end the run once this many races have ended
  std::optional<std::string> scene;  // a scene to run instead of the main scene
  std::string assetsDir;
  std::optional<std::string> dataDir;
  std::optional<std::string> screenshot;
  double screenshotAfter = 1.0;
  float frameSeconds = 1.0f / 60.0f;  // headless frame time
  // sim: which levels (--level N, or every level scene with --level all), races per level
  // (--races, above), worker processes and the picture of the figures.
  bool allLevels = false;
  std::optional<int> jobs;
  std::optional<std::string> report;
};

struct ParseResult {
  Options options;
  std::string error;  // non-empty: a usage error
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);

// The --help text. `dataFolder` says where saves, settings and analytics live on this machine.
std::string UsageText(const std::string& dataFolder);

}  // namespace app
