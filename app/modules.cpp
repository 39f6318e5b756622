#include "modules.h"

namespace app {

void RegisterModules() {
  static bool done = false;
  if (done) return;
  done = true;
}

}  // namespace app
