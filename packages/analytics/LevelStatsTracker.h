#pragma once
// The level statistics: time on the level and hints used, reported in the statistics event when
// the level is interrupted (the app goes to the background), restarted or finished. The counters and
// the level's identity are written to the preferences store as they change, so a level cut short by
// a kill is still reported once at the next start.
//
// Time is the frame loop's unscaled time, counted only while a level is in progress and the app is
// not paused; the first frame after a return from the background is not counted. Two kinds of
// counter: the whole level (since entry) and the interval (since entry or the last pause).
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "analytics/IAnalyticsTracker.h"
#include "engine/core/Signal.h"

namespace engine {
class AppLifecycle;
class FrameLoop;
class IPreferences;
}  // namespace engine

namespace BW::Analytics {

struct LevelStatsKeys {
  static constexpr const char* IsOnLevel = "level_stats_is_on_level";
  static constexpr const char* LevelTime = "level_stats_level_time";
  static constexpr const char* StatsLevelTime = "level_stats_stats_level_time";
  static constexpr const char* HintUsed = "level_stats_hint_used";
  static constexpr const char* StatsHintUsed = "level_stats_stats_hint_used";
  static constexpr const char* CachedLevelId = "level_stats_cached_level_id";
  static constexpr const char* CachedPosition = "level_stats_cached_position";
  static constexpr const char* CachedPlacement = "level_stats_cached_placement";
};

class LevelStatsTracker : public ILevelStatsTracker {
 public:
  // loop and lifecycle may be null (no counting, no pause flush); autoSavePeriod in seconds.
  LevelStatsTracker(std::shared_ptr<engine::IPreferences> preferences, engine::FrameLoop* loop,
                    engine::AppLifecycle* lifecycle, std::int32_t autoSavePeriod = 1);
  ~LevelStatsTracker() override;

  CoreLevelStats CoreStats() const override { return {LevelTimeInSeconds(), levelHintUsed_}; }
  void OnLevelEnter(const OptionalText& levelId, const OptionalText& position, const OptionalText& placement) override;
  void OnLevelRestart() override;
  void OnLevelExit() override;
  void OnLevelFinish() override;
  void OnHintUse(const OptionalText& hintType) override;
  void Initialize(IAnalyticsTracker& tracker) override { tracker_ = &tracker; }
  void FlushStatsFromLastSession() override;
  void OnLevelResume();
  void OnLevelPause();

  // One frame of counting.
  void Update(double unscaledDeltaTime);
  void OnApplicationPause(bool paused);

  bool IsOnLevel() const { return isOnLevel_; }
  double LevelTime() const { return levelTime_; }
  double LevelStatsTime() const { return levelStatsTime_; }
  std::int32_t LevelTimeInSeconds() const { return static_cast<std::int32_t>(levelTime_); }
  std::int32_t LevelStatsTimeInSeconds() const { return static_cast<std::int32_t>(levelStatsTime_); }

 protected:
  // Adds the parameters after the fixed ones; false keeps the event from being sent.
  virtual bool ConfigureEvent(TrackEventBuilder& builder);

 private:
  void FlushStats();
  void StoreTimes();
  void StoreHints();
  void StoreIsOnLevel(bool on);

  std::shared_ptr<engine::IPreferences> preferences_;
  engine::AppLifecycle* lifecycle_;
  IAnalyticsTracker* tracker_ = nullptr;
  engine::ScopedConnection ticker_;
  engine::ScopedConnection pause_;
  bool isOnLevel_ = false;
  bool returnFromBackground_ = false;
  std::int32_t autoSavePeriod_;
  float autoSaveTime_ = 0;
  double levelTime_ = 0;
  double levelStatsTime_ = 0;
  std::int32_t levelHintUsed_ = 0;
  std::int32_t levelStatsHintUsed_ = 0;
  std::string cachedLevelId_;
  std::string cachedPosition_;
  std::string cachedPlacement_;
};

}  // namespace BW::Analytics
