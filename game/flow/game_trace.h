#pragma once
// One line per game event ("scene Level1", "state GAME", "analytics start Level1") for tools
// and tests; the application installs a sink when asked (--trace). Without a sink nothing is
// formatted.
#include <functional>
#include <string>

namespace Managers {

class GameTrace {
 public:
  using Sink = std::function<void(const std::string&)>;
  static void SetSink(Sink sink) { Get() = std::move(sink); }
  static bool On() { return static_cast<bool>(Get()); }
  static void Emit(const std::string& line) {
    if (Get()) Get()(line);
  }

 private:
  static Sink& Get() {
    static Sink sink;
    return sink;
  }
};

}  // namespace Managers
