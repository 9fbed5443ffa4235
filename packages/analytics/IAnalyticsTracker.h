#pragma once
// The single entry of the analytics package: the standard level, session and hint events, the shared
// builder for any other event, the level-reached milestones and the ad facts. Operations that give a
// builder have cleared it, set their event and added their fixed parameters; the caller adds the rest
// and calls Track. Text parameters given as nullopt are left out. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "analytics/AdInfos.h"
#include "analytics/AnalyticEvent.h"
#include "analytics/TrackEventBuilder.h"

namespace BW::Analytics {

struct AnalyticsData;
class IAnalyticsTracker;

using OptionalText = std::optional<std::string>;

// Whole-level time in whole seconds and whole-level hint count.
struct CoreLevelStats {
  std::int32_t TimeSpentInSeconds = 0;
  std::int32_t HintsUsed = 0;
  CoreLevelStats operator-(const CoreLevelStats& other) const {
    return {TimeSpentInSeconds - other.TimeSpentInSeconds, HintsUsed - other.HintsUsed};
  }
  bool operator==(const CoreLevelStats&) const = default;
};

// The level statistics the standard tracker drives.
class ILevelStatsTracker {
 public:
  virtual ~ILevelStatsTracker() = default;
  virtual CoreLevelStats CoreStats() const = 0;
  virtual void OnLevelEnter(const OptionalText& levelId, const OptionalText& position, const OptionalText& placement) = 0;
  virtual void OnLevelRestart() = 0;
  virtual void OnLevelExit() = 0;
  virtual void OnLevelFinish() = 0;
  virtual void OnHintUse(const OptionalText& hintType) = 0;
  // Given the tracker that sends the statistics event.
  virtual void Initialize(IAnalyticsTracker& tracker) = 0;
  virtual void FlushStatsFromLastSession() = 0;
};

class IAnalyticsTracker {
 public:
  virtual ~IAnalyticsTracker() = default;

  virtual bool IsInitialized() const = 0;
  virtual const AnalyticsData& Data() const = 0;
  virtual ILevelStatsTracker* LevelStatsTracker() = 0;
  virtual TrackEventBuilder& LevelStartEvent(const OptionalText& levelId, const OptionalText& position,
                                             const OptionalText& placement, const OptionalText& levelState) = 0;
  virtual TrackEventBuilder& LevelStatsEvent(const OptionalText& levelId, const OptionalText& position,
                                             const OptionalText& placement) = 0;
  virtual TrackEventBuilder& LevelExitEvent(const OptionalText& levelId, const OptionalText& position,
                                            const OptionalText& placement) = 0;
  virtual TrackEventBuilder& LevelFinishEvent(const OptionalText& levelId, const OptionalText& position,
                                              const OptionalText& result, const OptionalText& placement) = 0;
  virtual TrackEventBuilder& ButtonTapEvent(const OptionalText& buttonName) = 0;
  virtual TrackEventBuilder& SessionStartEvent(std::int32_t sessionCount, const OptionalText& sessionType) = 0;
  virtual TrackEventBuilder& HintUseEvent(const OptionalText& levelId, const OptionalText& hintType) = 0;
  virtual TrackEventBuilder& NewEvent(const AnalyticEvent& event) = 0;
  virtual void TrackLevelReachedIfNecessary(std::int32_t levelIndex) = 0;
  virtual void TrackAdNotShown(const AdFailInfo& info) = 0;
  virtual void TrackRevenue(const AdShowInfo& info) = 0;
  virtual void TrackAdClick(const AdClickInfo& info) = 0;
  virtual void TrackFirstInterstitialSave(const AdShowInfo& info) = 0;
};

}  // namespace BW::Analytics
