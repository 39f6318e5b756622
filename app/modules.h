#pragma once

namespace app {

// Registers every component and data-asset type the designer data may name. Idempotent.
void RegisterModules();

}  // namespace app
