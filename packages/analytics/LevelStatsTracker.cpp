/*
 * Counts level time from frame ticks and hints from calls, keeping a whole-level total beside an
 * interval total that a pause resets. Both are mirrored in the preferences, where the mere
 * presence of the IsOnLevel key marks a level in progress. Reports go through FlushStats, which
 * needs the tracker given to Initialize. At start-up the order is therefore Initialize, then
 * FlushStatsFromLastSession, then the first level entry.
 */
#include "analytics/LevelStatsTracker.h"

#include "engine/app/AppLifecycle.h"
#include "engine/core/FrameLoop.h"
#include "engine/prefs/IPreferences.h"

namespace BW::Analytics {

LevelStatsTracker::LevelStatsTracker(std::shared_ptr<engine::IPreferences> preferences, engine::FrameLoop* loop,
                                     engine::AppLifecycle* lifecycle, std::int32_t autoSavePeriod)
    : preferences_(std::move(preferences)), lifecycle_(lifecycle), autoSavePeriod_(autoSavePeriod) {
  // Both callbacks capture this, which is why their connections are kept as members.
  if (loop) {
    ticker_ = loop->AddTicker(engine::FramePhase::Components,
                              [this](const engine::FrameTime& time) { Update(time.unscaledDeltaTime); });
  }
  if (lifecycle) pause_ = lifecycle->PauseChanged.Connect([this](bool paused) { OnApplicationPause(paused); });
}

LevelStatsTracker::~LevelStatsTracker() = default;

void LevelStatsTracker::StoreIsOnLevel(bool on) {
  if (on) {
    preferences_->SetInt(LevelStatsKeys::IsOnLevel, 1);
  } else {
    // The key is deleted rather than set to 0, because the start-up check asks only whether it
    // exists.
    preferences_->DeleteKey(LevelStatsKeys::IsOnLevel);
  }
  preferences_->Save();
}

void LevelStatsTracker::StoreTimes() {
  preferences_->SetFloat(LevelStatsKeys::LevelTime, static_cast<float>(levelTime_));
  preferences_->SetFloat(LevelStatsKeys::StatsLevelTime, static_cast<float>(levelStatsTime_));
  preferences_->Save();
}

void LevelStatsTracker::StoreHints() {
  preferences_->SetInt(LevelStatsKeys::HintUsed, levelHintUsed_);
  preferences_->SetInt(LevelStatsKeys::StatsHintUsed, levelStatsHintUsed_);
  preferences_->Save();
}

void LevelStatsTracker::OnLevelEnter(const OptionalText& levelId, const OptionalText& position,
                                     const OptionalText& placement) {
  isOnLevel_ = true;
  StoreIsOnLevel(true);
  levelTime_ = levelStatsTime_ = 0;
  levelHintUsed_ = levelStatsHintUsed_ = 0;
  cachedLevelId_ = levelId.value_or("");
  cachedPosition_ = position.value_or("");
  cachedPlacement_ = placement.value_or("");
  preferences_->SetString(LevelStatsKeys::CachedLevelId, cachedLevelId_);
  preferences_->SetString(LevelStatsKeys::CachedPosition, cachedPosition_);
  preferences_->SetString(LevelStatsKeys::CachedPlacement, cachedPlacement_);
  preferences_->Save();
  StoreHints();
  StoreTimes();
}

// Resets nothing: a restart after 7 s reports 7, and a finish 5 s later reports 12 unless the
// level was entered again.
void LevelStatsTracker::OnLevelRestart() {
  if (isOnLevel_) FlushStats();
}

// The flush comes before the flag is cleared. The counters stay as they are, so CoreStats still
// gives the whole level afterwards.
void LevelStatsTracker::OnLevelExit() {
  if (isOnLevel_) FlushStats();
  isOnLevel_ = false;
  StoreIsOnLevel(false);
}

void LevelStatsTracker::OnLevelFinish() { OnLevelExit(); }

void LevelStatsTracker::OnHintUse(const OptionalText&) {
  ++levelHintUsed_;
  ++levelStatsHintUsed_;
  StoreHints();
}

void LevelStatsTracker::OnLevelResume() {
  isOnLevel_ = true;
  StoreIsOnLevel(true);
}

void LevelStatsTracker::OnLevelPause() {
  isOnLevel_ = false;
  StoreIsOnLevel(false);
}

// Loads the stored values into the live fields, since FlushStats reads those. It must run before a
// level is entered, as it ends by zeroing them, and after Initialize, because without a tracker
// nothing is sent and the marker is removed all the same.
void LevelStatsTracker::FlushStatsFromLastSession() {
  if (!preferences_->HasKey(LevelStatsKeys::IsOnLevel)) return;
  levelTime_ = preferences_->GetFloat(LevelStatsKeys::LevelTime, 0);
  levelStatsTime_ = preferences_->GetFloat(LevelStatsKeys::StatsLevelTime, 0);
  levelHintUsed_ = preferences_->GetInt(LevelStatsKeys::HintUsed, 0);
  levelStatsHintUsed_ = preferences_->GetInt(LevelStatsKeys::StatsHintUsed, 0);
  cachedLevelId_ = preferences_->GetString(LevelStatsKeys::CachedLevelId, "");
  cachedPosition_ = preferences_->GetString(LevelStatsKeys::CachedPosition, "");
  cachedPlacement_ = preferences_->GetString(LevelStatsKeys::CachedPlacement, "");
  FlushStats();
  levelTime_ = levelStatsTime_ = 0;
  levelHintUsed_ = levelStatsHintUsed_ = 0;
  cachedLevelId_.clear();
  cachedPosition_.clear();
  cachedPlacement_.clear();
  preferences_->DeleteKey(LevelStatsKeys::IsOnLevel);
  preferences_->Save();
}

void LevelStatsTracker::Update(double unscaledDeltaTime) {
  if (!isOnLevel_ || (lifecycle_ && lifecycle_->IsPaused())) return;
  autoSaveTime_ += static_cast<float>(unscaledDeltaTime);
  // The save comes before this frame's time is added, so the stored value trails by a frame: with
  // 0.1 s frames and a period of 1, the tenth frame stores 0.9.
  if (autoSaveTime_ >= static_cast<float>(autoSavePeriod_)) {
    autoSaveTime_ = 0;
    StoreTimes();
  }
  // The first frame after a return may carry the time spent away, so its delta is left out of both
  // totals.
  if (returnFromBackground_) {
    returnFromBackground_ = false;
    return;
  }
  levelTime_ += unscaledDeltaTime;
  levelStatsTime_ += unscaledDeltaTime;
}

// Reports the interval before clearing it, then stores the zeros, so a kill in the background
// cannot report the same seconds again. The whole-level totals go on.
void LevelStatsTracker::OnApplicationPause(bool paused) {
  if (!paused) return;
  if (isOnLevel_) FlushStats();
  levelStatsTime_ = 0;
  levelStatsHintUsed_ = 0;
  returnFromBackground_ = true;
  StoreHints();
  StoreTimes();
}

bool LevelStatsTracker::ConfigureEvent(TrackEventBuilder& builder) {
  builder.Add("time_spent", LevelStatsTimeInSeconds()).Add("hints_used", levelStatsHintUsed_);
  return true;
}

void LevelStatsTracker::FlushStats() {
  if (!tracker_) return;
  // This is the shared builder, so an override of ConfigureEvent must not start another event on
  // it.
  TrackEventBuilder& builder = tracker_->LevelStatsEvent(cachedLevelId_, cachedPosition_, cachedPlacement_);
  if (ConfigureEvent(builder)) builder.Track();
}

}  // namespace BW::Analytics
