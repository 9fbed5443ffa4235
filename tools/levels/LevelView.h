#pragma once
// `levels view FILE`: the level laid out by the level editor's components in a window.

#include <map>
#include <string>

#include "gameplay/Level.h"

namespace BW::LevelTools {

// Opens a window on the level until it is closed, or for --frames N frames; --screenshot PATH saves
// the last frame as a PNG. Returns the program's exit code (1 when no window can be opened).
int ViewLevel(const Gameplay::Level& level, const std::string& name, const std::map<std::string, std::string>& options);

}  // namespace BW::LevelTools
