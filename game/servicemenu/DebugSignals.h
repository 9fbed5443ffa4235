#pragma once
// The signals the debug panel's "Gameplay" page fires at whatever game scene is live, and their
// declaration on the signal bus of the container that carries them (the project container's).

#include <cstdint>

namespace engine {
class Container;
}

namespace BW::ServiceMenu {

// Which kind of level the page starts; the game has regular levels only.
enum class DebugLevelCategory : std::int32_t { Default = 0 };

struct DebugLevelStartSignal {
  DebugLevelCategory LevelCategory = DebugLevelCategory::Default;
  std::int32_t SelectedLevel = 0;  // 0-based: the level shown is SelectedLevel + 1
};

struct DebugLevelCompleteSignal {};

// Binds `container`'s signal bus, which declares both signals when it is made; bound once per container.
void DeclareDebugSignals(engine::Container& container);

}  // namespace BW::ServiceMenu
