#pragma once
// The debug panel's "Analytics" page: the newest records of the event log, newest first, read each
// time the panel draws, and where the log is kept.

#include <cstddef>
#include <memory>

namespace engine {
class DebugOptions;
}
namespace sdk::analytics {
class EventLog;
}

namespace BW::ServiceMenu {

struct AnalyticsDebugPage {
  static constexpr const char* Category = "Analytics";
  static constexpr std::size_t kShown = 20;
  static void Add(engine::DebugOptions& panel, std::shared_ptr<sdk::analytics::EventLog> log);
};

}  // namespace BW::ServiceMenu
