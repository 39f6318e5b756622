#pragma once
// The game's window as the command line and the assets folder make it: 9:16, fitted to the
// usable screen, with the game's icon (sprites/window_icon.png of the assets folder; a folder
// without one gets the system's icon, an unreadable one a warning).
#include "command_line.h"
#include "window/display.h"

namespace app {

constexpr const char* kWindowIconSprite = "sprites/window_icon.png";

engine::DisplayOptions GameWindowOptions(const Options& options);

}  // namespace app
