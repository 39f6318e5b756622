/*
 * Parses the arguments and runs the app; a parse error goes to standard error and gives exit
 * status 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "boot.h"
#include "command_line.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "scraprush: %s\n(see scraprush --help)\n", parsed.error.c_str());
    return 2;
  }
  return app::Run(parsed.options);
}
