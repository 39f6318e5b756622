// The command line: the input is split into arguments at NUL bytes. Parsing answers with options
// that hold to their rules or with a usage error that names the option at fault (or the word it
// does not know); it never exits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  if (size == 0) args.clear();
  const app::ParseResult r = app::ParseCommandLine(args);
  if (!r.error.empty()) {
    const bool named = r.error.rfind("--", 0) == 0 || r.error.rfind("unknown option \"", 0) == 0 ||
                       r.error.rfind("check ", 0) == 0 || r.error.rfind("fields ", 0) == 0 ||
                       r.error.rfind("sim ", 0) == 0 || r.error.rfind("bake-navmesh ", 0) == 0;
    fuzz::Require(named, "a usage error that names no option: " + r.error);
    return 0;
  }
  const app::Options& o = r.options;
  fuzz::Require(!o.level || *o.level >= 1, "a level below 1 was accepted");
  fuzz::Require(!o.maxSeconds || (std::isfinite(*o.maxSeconds) && *o.maxSeconds > 0), "a max-seconds that is not a positive number");
  fuzz::Require(o.frameSeconds >= 0.0001f && o.frameSeconds <= 1.0f, "a frame time out of range");
  fuzz::Require(std::isfinite(o.screenshotAfter) && o.screenshotAfter >= 0, "a screenshot delay that is not a number of seconds");
  return 0;
}
