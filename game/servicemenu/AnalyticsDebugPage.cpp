/*
 * Registers one summary line and a fixed set of record lines on the debug panel. Each line is a
 * callback that reads the log when it is called, so nothing is cached here.
 */
#include "servicemenu/AnalyticsDebugPage.h"

#include <string>

#include "engine/debug/DebugOptions.h"
#include "sdk/analytics/EventLog.h"
#include "sdk/analytics/EventLogText.h"

namespace BW::ServiceMenu {

void AnalyticsDebugPage::Add(engine::DebugOptions& panel, std::shared_ptr<sdk::analytics::EventLog> log) {
  // The callbacks hold the log weakly, so the panel does not keep it alive; once it is gone the
  // summary reads "none" and the record lines are empty.
  std::weak_ptr<sdk::analytics::EventLog> weak = log;
  panel.AddInfo(Category, "Log", [weak]() -> std::string {
    const auto l = weak.lock();
    if (!l) return "none";
    std::string text = l->Path().empty() ? std::string("in memory") : l->Path().string();
    text += ", " + std::to_string(l->Records().size()) + " records this run";
    if (!l->WriteProblem().empty()) text += " (" + l->WriteProblem() + ")";
    return text;
  });
  for (std::size_t i = 0; i < kShown; ++i) {
    panel.AddInfo(Category, "#" + std::to_string(i + 1), [weak, i]() -> std::string {
      const auto l = weak.lock();
      if (!l || i >= l->Records().size()) return "";
      // Counts back from the end: with 25 records, i = 0 reads index 24 and i = 19 reads index 5.
      // The size check above keeps this unsigned subtraction from wrapping.
      const sdk::analytics::EventRecord& r = l->Records()[l->Records().size() - 1 - i];
      std::string line = sdk::analytics::FormatEventLine(r);
      for (const std::string& w : r.warnings) line += "  ! " + w;
      return line;
    });
  }
}

}  // namespace BW::ServiceMenu
