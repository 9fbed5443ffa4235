#pragma once
// The configured analytics events and the attribution app token, read from
// assets/settings/analytics.json. Each member that is missing or of the wrong kind is logged with
// the file and the member's path and keeps its built-in value, which is the shipped configuration.

#include <filesystem>
#include <string>
#include <vector>

#include "analytics/AdjustService.h"
#include "analytics/AnalyticsData.h"

namespace BW::Analytics {

struct AnalyticsSettings {
  AnalyticsData data;
  AdjustConfiguration adjust;

  // The shipped configuration, without reading a file.
  static AnalyticsSettings BuiltIn();
  // problems: one line per member that kept its built-in value ("analytics.json: events.eventHintUse.name ...").
  static AnalyticsSettings Load(const std::filesystem::path& file, std::vector<std::string>* problems = nullptr);
};

}  // namespace BW::Analytics
