#pragma once
// The configured events of the analytics package: the standard ad, level, session and hint events,
// the level-reached milestones and which backends also get banner revenue. Fixed at start-up.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AdInfos.h"
#include "analytics/AnalyticEvent.h"

namespace BW::Analytics {

struct LevelReachedData {
  AffectedAnalytics affectedAnalytics = AffectedAnalytics::Nothing;
  std::int32_t levelIndex = 0;  // a completed-levels count
  std::string adjustToken;
};

struct AnalyticsData {
  AnalyticEvent eventMonetizationAdNotShown;
  AnalyticEvent eventMonetizationAdRevenue;
  AnalyticEvent eventMonetizationAdClick;
  AnalyticEvent eventLevelStarted;
  AnalyticEvent eventLevelStats;
  AnalyticEvent eventLevelExited;
  AnalyticEvent eventLevelFinished;
  AnalyticEvent eventButtonTap;
  AnalyticEvent eventSessionStart;
  AnalyticEvent eventHintUse;
  AnalyticEvent eventFirstInterstitialSave;
  std::vector<LevelReachedData> levelReachedData;
  AffectedAnalytics bannerMonetizationTrackers = AffectedAnalytics::Nothing;

  // "complete_level_NN" for the first milestone of that count, with its flags and token; none
  // when the table has no such entry.
  std::optional<AnalyticEvent> GetLevelReachedEvent(std::int32_t levelNumber) const;
  // The format compared without regard to case.
  static bool IsBannerMonetization(const AdShowInfo& info);
  // "internet_connection": 1 or 0.
  static AnalyticParameter InternetConnectionParameter(bool hasInternetConnection);
};

}  // namespace BW::Analytics
