/*
 * Checks each line against the on/off switches and then the minimum level, and hands what passes
 * to the installed sink or else to standard error.
 */
#include "core/log.h"

#include <cstdio>

namespace engine {
namespace {
struct LogState {
  bool enabled = true;
  bool forcedOn = false;
  LogLevel minimum = LogLevel::Info;
  Log::Sink sink;
};
// Built on first use, so a line logged from another file's static initialiser finds the settings
// ready.
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  if (!s.enabled && !s.forcedOn) return;
  if (level < s.minimum) return;
  if (s.sink) {
    s.sink(level, message);
    return;
  }
  // A string_view need not end in a null, so its length is passed as the precision.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::Enabled() { return State().enabled || State().forcedOn; }
void Log::SetForcedOn(bool forced) { State().forcedOn = forced; }
void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }

Log::Sink Log::SetSink(Sink sink) {
  // Moved out before the new sink goes in, so the caller can reinstall it later.
  Sink previous = std::move(State().sink);
  State().sink = std::move(sink);
  return previous;
}

}  // namespace engine
