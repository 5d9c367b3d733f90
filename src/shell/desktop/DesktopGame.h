#pragma once

#include "shell/desktop/DesktopOptions.h"

namespace game {

// Plays the game on the desktop: in a window with the mouse (or the bot) as the
// pointer, or offscreen for pictures. Returns the process's exit code: 0 done, 1 the
// content was refused, 4 no window or GL could be had (the message says which).
int RunDesktopGame(const DesktopOptions& options);

}  // namespace game
