#pragma once
// Where the game keeps its files on this machine (preferences, event log, link socket).

#include <filesystem>

namespace engine {

// The data directory, first match wins: $SLIDEPAINT_DATA_DIR; $XDG_DATA_HOME/slidepaint (absolute
// paths only, as the XDG rules say); $HOME/.local/share/slidepaint; else <temp>/slidepaint with a
// warning, so the game always has somewhere to write. The directory is not created here.
std::filesystem::path DefaultDataDirectory();

// DefaultDataDirectory() / "preferences.sqlite".
std::filesystem::path DefaultPreferencesPath();

}  // namespace engine
