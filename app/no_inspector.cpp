// The inspector of a build without Dear ImGui (SCRAPRUSH_INSPECTOR off, as on phones): none.
#include "inspector.h"

namespace app {

bool Inspector::Available() { return false; }

std::unique_ptr<Inspector> Inspector::Open(engine::World&, engine::Display&, std::string&) { return nullptr; }

}  // namespace app
