/*
 * Adds the level controls and turns button presses into signals on a weakly held bus.
 */
#include "servicemenu/GameplayDebugPage.h"

#include <limits>

#include "engine/debug/DebugOptions.h"
#include "engine/di/SignalBus.h"
#include "servicemenu/DebugSignals.h"

namespace BW::ServiceMenu {

namespace {
// Shared by the option's registration and the button's lookup, which must use the same name.
constexpr const char* kLevelIndex = "Level Index";
}

void GameplayDebugPage::Add(engine::DebugOptions& panel, std::weak_ptr<engine::SignalBus> bus) {
  // The panel is captured by reference and must outlive this callback. The option is looked up at
  // press time because it is added after the button.
  panel.AddButton(Category, "Start_selected_Level", [bus, &panel] {
    const auto* entry = panel.Find(Category, kLevelIndex);
    const auto live = bus.lock();
    if (!entry || !live) return;
    const int levelIndex = std::get<std::shared_ptr<engine::DebugOption<int>>>(entry->option)->Value();
    // Converts to the signal's 0-based level: 1 is sent as 0, 10 as 9.
    live->Fire(DebugLevelStartSignal{DebugLevelCategory::Default, levelIndex - 1});
  });
  panel.AddInt(Category, kLevelIndex, 1, 1, std::numeric_limits<int>::max());
  panel.AddButton(Category, "Complete Level", [bus] {
    if (auto b = bus.lock()) b->Fire<DebugLevelCompleteSignal>();
  });
}

}  // namespace BW::ServiceMenu
