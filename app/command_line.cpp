#include "command_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "key_guide.h"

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

using Command = Options::Command;

// Sets an option from its value ("" for a switch); returns a usage error, or "".
using Apply = std::string (*)(Options&, const std::string& value);

struct OptionEntry {
  const char* name;   // "--level"
  const char* alias;  // a short form, "-h", or nullptr
  const char* value;  // the value's name in --help, "N"; nullptr for a switch
  const char* help;   // lines of --help, '\n' between them
  Apply apply;
};

template <bool Options::*Flag>
std::string Switch(Options& o, const std::string&) {
  o.*Flag = true;
  return {};
}
template <Command C>
std::string Run(Options& o, const std::string&) {
  o.command = C;
  return {};
}
template <auto Member>
std::string Text(Options& o, const std::string& value) {
  o.*Member = value;
  return {};
}

// --help lists these in this order; a new option is a new entry.
const OptionEntry kOptions[] = {
    {"--help", "-h", nullptr, "show this text", &Run<Command::Help>},
    {"--version", "-V", nullptr, "print the version", &Run<Command::Version>},
    {"--headless", nullptr, nullptr, "run without a window, sound or GL (null devices)", &Switch<&Options::headless>},
    {"--autoplay", nullptr, nullptr, "let the built-in player press the buttons and drive", &Switch<&Options::autoplay>},
    {"--chaos", nullptr, nullptr, "let a second, random hand press, tap and drag anywhere\n(its choices follow --seed)", &Switch<&Options::chaos>},
    {"--trace", nullptr, nullptr, "print one line per game event to standard output", &Switch<&Options::trace>},
    {"--trace-time", nullptr, nullptr, "--trace, each line starting with the game time in seconds",
     [](Options& o, const std::string&) -> std::string {
       o.trace = o.traceTime = true;
       return {};
     }},
    {"--level", nullptr, "N",
     "play level N (N >= 1), and save it as your progress first:\n"
     "it replaces the level your saves had reached, so later runs\n"
     "also start at level N (coins and settings are kept). To keep\n"
     "your saves as they are, add --data-dir with another folder.\n"
     "level N plays the level scene number ((N - 1) mod S) + 1\n"
     "of the main scene's S level scenes: past the last scene\n"
     "the levels start over, and analytics and the level text\n"
     "still say \"Level N\" (level 3 of 2 scenes plays the first)",
     [](Options& o, const std::string& v) -> std::string {
       if (o.command == Command::Sim && v == "all") return o.allLevels = true, std::string();
       int n = 0;
       if (!ParseNumber(v, n) || n < 1) {
         return std::string("--level needs a whole number of at least 1") +
                (o.command == Command::Sim ? " or \"all\"" : "") + ", got \"" + v + "\"";
       }
       o.level = n;
       return {};
     }},
    {"--seed", nullptr, "N", "seed the random generator (reproducible runs)",
     [](Options& o, const std::string& v) -> std::string {
       uint64_t n = 0;
       if (!ParseNumber(v, n)) return "--seed needs a whole number, got \"" + v + "\"";
       o.seed = n;
       return {};
     }},
    {"--max-seconds", nullptr, "S", "end the run after S seconds of game time",
     [](Options& o, const std::string& v) -> std::string {
       double s = 0;
       if (!ParseNumber(v, s) || s <= 0) return "--max-seconds needs a positive number, got \"" + v + "\"";
       o.maxSeconds = s;
       return {};
     }},
    {"--races", nullptr, "N", "end the run once N races have ended, won or lost;\nwith sim: races per level (default 20)",
     [](Options& o, const std::string& v) -> std::string {
       int n = 0;
       if (!ParseNumber(v, n) || n < 1 || n > 100000) return "--races needs a whole number from 1 to 100000, got \"" + v + "\"";
       o.races = n;
       return {};
     }},
    {"--scene", nullptr, "NAME", "run the scene NAME instead of the main scene", &Text<&Options::scene>},
    {"--frame-seconds", nullptr, "S", "headless frame time, 0.0001 to 1 (default 1/60)",
     [](Options& o, const std::string& v) -> std::string {
       double s = 0;
       if (!ParseNumber(v, s) || !(s >= kShortestFrame && s <= 1)) {
         return "--frame-seconds needs a number of seconds from 0.0001 to 1, got \"" + v + "\"";
       }
       o.frameSeconds = static_cast<float>(s);
       return {};
     }},
    {"--assets", nullptr, "DIR", "designer data folder (default: the project's assets/)", &Text<&Options::assetsDir>},
    {"--data-dir", nullptr, "DIR", "where saves, settings and analytics live (see below)", &Text<&Options::dataDir>},
    {"--gles", nullptr, nullptr, "ask for an OpenGL ES 3.0 context", &Switch<&Options::gles>},
    {"--screenshot", nullptr, "FILE", "write the frame as PNG and exit", &Text<&Options::screenshot>},
    {"--after", nullptr, "SECONDS", "with --screenshot: wait this long first (default 1)",
     [](Options& o, const std::string& v) -> std::string {
       double s = 0;
       if (!ParseNumber(v, s) || s < 0) return "--after needs a number of seconds, got \"" + v + "\"";
       o.screenshotAfter = s;
       return {};
     }},
    {"--log", nullptr, nullptr, "show the log's info lines too, on standard error", &Switch<&Options::log>},
    {"--stats", nullptr, nullptr,
     "when the run ends, print its frame times, draw calls,\n"
     "heap allocations, level load time and peak memory\n"
     "to standard error",
     &Switch<&Options::stats>},
    {"--watch", nullptr, nullptr,
     "headless: reload designer data when a file is saved, in real\n"
     "time (the window always does); the level restarts in MENU",
     &Switch<&Options::watch>},
    {"--jobs", nullptr, "J", "sim: races run at once, each its own process\n(default: half the processors)",
     [](Options& o, const std::string& v) -> std::string {
       int n = 0;
       if (!ParseNumber(v, n) || n < 1 || n > 256) return "--jobs needs a whole number from 1 to 256, got \"" + v + "\"";
       o.jobs = n;
       return {};
     }},
    {"--report", nullptr, "FILE", "sim: also draw the figures as histograms in FILE (SVG)", &Text<&Options::report>},
};

const OptionEntry* FindOption(const std::string& name) {
  for (const OptionEntry& entry : kOptions) {
    if (name == entry.name || (entry.alias && name == entry.alias)) return &entry;
  }
  return nullptr;
}

// "  -h, --help" or "  --level N" in the first column, then `lines` in the second.
void AddEntry(std::string& out, const std::string& left, const std::string& lines) {
  constexpr size_t kColumn = 25;
  std::string head = "  " + left;
  if (head.size() + 2 > kColumn) {  // too long for its column: a line of its own
    out += head + "\n";
    head.clear();
  }
  head.resize(kColumn, ' ');
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line); head.assign(kColumn, ' ')) out += head + line + "\n";
}

}  // namespace

std::string UsageText(const std::string& dataFolder) {
  std::string text =
      "usage: scraprush [options]            play the game in a window\n"
      "       scraprush check [--assets DIR]  check every designer-data file, exit 1 on errors\n"
      "       scraprush bake-navmesh [--assets DIR]\n"
      "                 make each level's navigation mesh file (scenes/NAME.navmesh) again\n"
      "       scraprush fields [TYPE]         list the designer fields of every type (or TYPE)\n"
      "       scraprush sim [--level N|all] [--races R] [--seed S] [--jobs J] [--report FILE.svg]\n"
      "                 play R headless races per level with the built-in player and print\n"
      "                 their figures; exit 1 if a race did not end or logged an error\n"
      "\n"
      "options (a value also goes after an equals sign: --level=3):\n";
  for (const OptionEntry& entry : kOptions) {
    std::string left = entry.alias ? std::string(entry.alias) + ", " + entry.name : entry.name;
    if (entry.value) left += std::string(" ") + entry.value;
    AddEntry(text, left, entry.help);
  }
  text += "\nkeys, in the window:\n";
  for (const KeyHelp& key : KeyGuide()) AddEntry(text, key.keys, key.what);
  text += "\ndata folder: " + dataFolder + "\n"
          "  the saves (level reached, coins), the settings and the analytics;\n"
          "  --data-dir DIR uses another folder\n";
  text += "\nexit status: 0 success, 1 a failure the run reports, 2 a usage error\n";
  return text;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  std::map<std::string, std::string> given;  // values as typed, for later messages
  o.assetsDir = SCRAPRUSH_DEFAULT_ASSETS;
  size_t i = 0;
  if (!args.empty() && args[0] == "check") {
    o.command = Command::Check;
    i = 1;
  } else if (!args.empty() && args[0] == "bake-navmesh") {
    o.command = Command::BakeNavmesh;
    i = 1;
  } else if (!args.empty() && args[0] == "fields") {
    o.command = Command::Fields;
    i = 1;
    if (args.size() > 1 && args[1].rfind("-", 0) != 0) o.fieldsType = args[i++];
  } else if (!args.empty() && args[0] == "sim") {
    o.command = Command::Sim;
    i = 1;
  }
  for (; i < args.size(); ++i) {
    const std::string& word = args[i];
    std::string name = word, value;
    const size_t equals = word.find('=');
    const bool inlineValue = word.rfind("--", 0) == 0 && equals != std::string::npos;
    if (inlineValue) {
      name = word.substr(0, equals);
      value = word.substr(equals + 1);
    }
    const OptionEntry* entry = FindOption(name);
    if (!entry) return r.error = "unknown option \"" + name + "\"", r;
    if (!entry->value) {
      if (inlineValue) return r.error = name + " takes no value", r;
    } else if (inlineValue) {
      if (value.empty()) return r.error = name + " needs a value", r;
    } else {
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return r.error = name + " needs a value", r;
      value = args[++i];
    }
    r.error = entry->apply(o, value);
    if (!r.error.empty()) return r;
    given[entry->name] = value;
  }
  if (o.command == Command::Check && (o.headless || o.autoplay || o.level || o.screenshot || o.stats)) {
    r.error = "check takes only --assets DIR";
    return r;
  }
  if (o.command == Command::BakeNavmesh) {
    for (const auto& entry : given) {
      if (entry.first != "--assets") return r.error = "bake-navmesh takes only --assets DIR, not " + entry.first, r;
    }
  }
  if (o.command == Command::Fields) {
    for (const auto& entry : given) {
      if (entry.first != "--assets") return r.error = "fields takes only a type name and --assets DIR, not " + entry.first, r;
    }
  }
  if (o.command == Command::Sim) {
    static const std::set<std::string> kSimOptions = {"--level", "--races", "--seed", "--jobs",
                                                      "--report", "--max-seconds", "--assets"};
    for (const auto& entry : given) {
      if (!kSimOptions.count(entry.first)) {
        return r.error = "sim takes only --level, --races, --seed, --jobs, --report, --max-seconds and --assets, not " +
                         entry.first, r;
      }
    }
  }
  if (o.command != Command::Sim && (o.jobs || o.report)) {
    r.error = std::string(o.jobs ? "--jobs" : "--report") + " goes only with sim";
    return r;
  }
  // A headless run ends on its game clock; in a window, frames take real time instead.
  if (o.headless) {
    auto unreachable = [&](const char* flag) {
      char frame[32];
      std::snprintf(frame, sizeof frame, "%g", o.frameSeconds);
      r.error = std::string(flag) + " " + given[flag] + " cannot be reached with frames of " + frame +
                " s: the game clock stops advancing before it";
    };
    if (o.maxSeconds && !ClockReaches(*o.maxSeconds, o.frameSeconds)) {
      unreachable("--max-seconds");
    } else if (o.screenshot && !ClockReaches(o.screenshotAfter, o.frameSeconds)) {
      unreachable("--after");
    }
  }
  return r;
}

}  // namespace app
