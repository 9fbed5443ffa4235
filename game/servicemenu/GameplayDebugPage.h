#pragma once
// The debug panel's "Gameplay" page: "Level Index" (1-based, as the player counts levels) with
// "Start_selected_Level", and "Complete Level". The buttons only fire the debug signals on the bus;
// the live game scene's receiver acts on them.

#include <memory>

namespace engine {
class DebugOptions;
class SignalBus;
}  // namespace engine

namespace BW::ServiceMenu {

struct GameplayDebugPage {
  static constexpr const char* Category = "Gameplay";
  // `bus` must declare both debug signals; once it has gone the buttons do nothing.
  static void Add(engine::DebugOptions& panel, std::weak_ptr<engine::SignalBus> bus);
};

}  // namespace BW::ServiceMenu
