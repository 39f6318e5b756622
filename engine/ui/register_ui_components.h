#pragma once

namespace engine::ui {

// Registers every UI component type for designer data. Idempotent.
void RegisterUiComponents();

}  // namespace engine::ui
