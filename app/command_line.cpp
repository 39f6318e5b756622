#include "command_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace app {
namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    try {
      size_t used = 0;
      const double v = std::stod(text, &used);
      if (used != text.size() || !std::isfinite(v)) return false;
      out = static_cast<T>(v);
      return true;
    } catch (...) {
      return false;
    }
  } else {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
  }
}
// The shortest headless frame: the engine's shortest physics step. Anything shorter would spend
// millions of frames on one second of play.
constexpr double kShortestFrame = 0.0001;

// Whether a game clock (a double) that starts at 0 and grows by `frame` each frame gets to
// `limit`. The step is smallest against the clock's largest value below the limit, so checking
// there is enough.
bool ClockReaches(double limit, float frame) {
  const double below = std::nextafter(limit, 0.0);
  return below + static_cast<double>(frame) > below;
}
}  // namespace

std::string UsageText() {
  return
      "usage: scraprush [options]            play the game in a window\n"
      "       scraprush check [--assets DIR]  check every designer-data file, exit 1 on errors\n"
      "\n"
      "options:\n"
      "  --help                 show this text\n"
      "  --version              print the version\n"
      "  --headless             run without a window, sound or GL (null devices)\n"
      "  --autoplay             let the built-in player press the buttons and drive\n"
      "  --trace                print one line per game event to standard output\n"
      "  --level N              play level N (N >= 1) this run; it is saved first.\n"
      "                         level N plays the level scene number ((N - 1) mod S) + 1\n"
      "                         of the main scene's S level scenes: past the last scene\n"
      "                         the levels start over, and analytics and the level text\n"
      "                         still say \"Level N\" (level 3 of 2 scenes plays the first)\n"
      "  --seed N               seed the random generator (reproducible runs)\n"
      "  --max-seconds S        end the run after S seconds of game time\n"
      "  --scene NAME           run the scene NAME instead of the main scene\n"
      "  --frame-seconds S      headless frame time, 0.0001 to 1 (default 1/60)\n"
      "  --assets DIR           designer data folder (default: the project's assets/)\n"
      "  --data-dir DIR         where saves, settings and analytics live\n"
      "  --gles                 ask for an OpenGL ES 3.0 context\n"
      "  --screenshot FILE      write the frame as PNG and exit\n"
      "  --after SECONDS        with --screenshot: wait this long first (default 1)\n"
      "  --log                  keep the log on, to standard error\n"
      "  --stats                when the run ends, print its frame times, draw calls,\n"
      "                         heap allocations, level load time and peak memory\n"
      "                         to standard error\n"
      "\n"
      "exit status: 0 success, 1 a failure the run reports, 2 a usage error\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  std::string maxSecondsText, afterText;  // as given, for messages
  o.assetsDir = SCRAPRUSH_DEFAULT_ASSETS;
  size_t i = 0;
  if (!args.empty() && args[0] == "check") {
    o.command = Options::Command::Check;
    i = 1;
  }
  auto value = [&](const std::string& flag, std::string& out) -> bool {
    if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
      r.error = flag + " needs a value";
      return false;
    }
    out = args[++i];
    return true;
  };
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    if (a == "--help" || a == "-h") {
      o.command = Options::Command::Help;
    } else if (a == "--version") {
      o.command = Options::Command::Version;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--trace") {
      o.trace = true;
    } else if (a == "--gles") {
      o.gles = true;
    } else if (a == "--log") {
      o.log = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--level") {
      int n = 0;
      if (!value(a, v)) return r;
      if (!ParseNumber(v, n) || n < 1) return r.error = "--level needs a whole number of at least 1, got \"" + v + "\"", r;
      o.level = n;
    } else if (a == "--seed") {
      uint64_t n = 0;
      if (!value(a, v)) return r;
      if (!ParseNumber(v, n)) return r.error = "--seed needs a whole number, got \"" + v + "\"", r;
      o.seed = n;
    } else if (a == "--max-seconds") {
      double s = 0;
      if (!value(a, v)) return r;
      if (!ParseNumber(v, s) || s <= 0) return r.error = "--max-seconds needs a positive number, got \"" + v + "\"", r;
      o.maxSeconds = s;
      maxSecondsText = v;
    } else if (a == "--frame-seconds") {
      double s = 0;
      if (!value(a, v)) return r;
      if (!ParseNumber(v, s) || !(s >= kShortestFrame && s <= 1)) {
        return r.error = "--frame-seconds needs a number of seconds from 0.0001 to 1, got \"" + v + "\"", r;
      }
      o.frameSeconds = static_cast<float>(s);
    } else if (a == "--after") {
      double s = 0;
      if (!value(a, v)) return r;
      if (!ParseNumber(v, s) || s < 0) return r.error = "--after needs a number of seconds, got \"" + v + "\"", r;
      o.screenshotAfter = s;
      afterText = v;
    } else if (a == "--scene") {
      if (!value(a, v)) return r;
      o.scene = v;
    } else if (a == "--assets") {
      if (!value(a, v)) return r;
      o.assetsDir = v;
    } else if (a == "--data-dir") {
      if (!value(a, v)) return r;
      o.dataDir = v;
    } else if (a == "--screenshot") {
      if (!value(a, v)) return r;
      o.screenshot = v;
    } else {
      r.error = "unknown option \"" + a + "\"";
      return r;
    }
  }
  if (o.command == Options::Command::Check && (o.headless || o.autoplay || o.level || o.screenshot || o.stats)) {
    r.error = "check takes only --assets DIR";
    return r;
  }
  // A headless run ends on its game clock; in a window, frames take real time instead.
  if (o.headless) {
    auto unreachable = [&](const char* flag, const std::string& text) {
      char frame[32];
      std::snprintf(frame, sizeof frame, "%g", o.frameSeconds);
      r.error = std::string(flag) + " " + text + " cannot be reached with frames of " + frame +
                " s: the game clock stops advancing before it";
    };
    if (o.maxSeconds && !ClockReaches(*o.maxSeconds, o.frameSeconds)) {
      unreachable("--max-seconds", maxSecondsText);
    } else if (o.screenshot && !ClockReaches(o.screenshotAfter, o.frameSeconds)) {
      unreachable("--after", afterText);
    }
  }
  return r;
}

}  // namespace app
