#pragma once

#include <filesystem>

namespace engine {

// The game's directory under the user's configuration directory, by the XDG rules:
// $XDG_CONFIG_HOME/roadfill when that is an absolute path, else $HOME/.config/roadfill.
// Empty when neither is usable (the game then keeps its settings in memory).
std::filesystem::path UserSettingsDirectory();
// The same rules on given values (null: not set).
std::filesystem::path UserSettingsDirectory(const char* xdgConfigHome, const char* home);

}  // namespace engine
