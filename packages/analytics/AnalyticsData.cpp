/*
 * Derives events and parameters from the configured data: a milestone looked up by level count,
 * the banner test used by the revenue filters, and the connection flag.
 */
#include "analytics/AnalyticsData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace BW::Analytics {

std::optional<AnalyticEvent> AnalyticsData::GetLevelReachedEvent(std::int32_t levelNumber) const {
  // With duplicate counts the earlier entry wins.
  const auto it = std::find_if(levelReachedData.begin(), levelReachedData.end(),
                               [&](const LevelReachedData& d) { return d.levelIndex == levelNumber; });
  if (it == levelReachedData.end()) return std::nullopt;
  // The width is a minimum: 5 gives complete_level_05, 120 gives complete_level_120.
  return AnalyticEvent(it->affectedAnalytics, fmt::format("{0}{1:02}", "complete_level_", levelNumber), it->adjustToken);
}

bool AnalyticsData::IsBannerMonetization(const AdShowInfo& info) {
  constexpr std::string_view banner = "banner";
  // The sizes must match first, since this std::equal has no end for the second range and would
  // read past a shorter format.
  return info.AdFormat.size() == banner.size() &&
         std::equal(banner.begin(), banner.end(), info.AdFormat.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

AnalyticParameter AnalyticsData::InternetConnectionParameter(bool hasInternetConnection) {
  return {"internet_connection", std::int64_t{hasInternetConnection ? 1 : 0}};
}

}  // namespace BW::Analytics
