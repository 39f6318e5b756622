#pragma once
// The keys a player can press in the window, as --help lists them. This is the one list: a new
// key gets its line here, named by the constant it is bound with where there is one.
#include <string>
#include <vector>

namespace app {

struct KeyHelp {
  std::string keys;  // as a person reads them: "F3", "arrows / WASD"
  std::string what;
};

std::vector<KeyHelp> KeyGuide();

}  // namespace app
