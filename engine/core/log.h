#pragma once
// The process-wide log. Game code may switch it off (the shipped game does once its managers
// start); a developer switch on the command line keeps it on regardless. Lines go to standard
// error unless a sink is installed (tests capture lines that way).
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
  static void Write(LogLevel level, std::string_view message);

  // Off drops every line unless the developer switch forces the log on.
  static void SetEnabled(bool enabled);
  static bool Enabled();
  static void SetForcedOn(bool forced);
  static void SetMinimumLevel(LogLevel level);

  // Replaces the standard-error sink; an empty sink restores it. Returns the previous one.
  static Sink SetSink(Sink sink);

  static const char* LevelName(LogLevel level);
};

}  // namespace engine
