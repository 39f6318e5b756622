#pragma once
// Small checks of designer data shared by the game's ValidateFields.
#include <string>
#include <vector>

#include "core/component_type.h"

namespace Utilities {

template <class R>
void RequireSet(const R& ref, const char* field, std::vector<engine::FieldIssue>& issues) {
  if (!ref) issues.push_back({field, "must be set"});
}

}  // namespace Utilities
