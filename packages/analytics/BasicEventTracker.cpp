/*
 * Builds the standard level, button, session and hint events and fans each tracking call out to
 * the backends in list order. The event methods fill one shared builder and return it, so the
 * caller can add parameters before Track sends the event. Ad and revenue calls skip the builder
 * and go straight to the backends, which apply their own flag filters. The level stats tracker is
 * optional; where present, it is told of level changes and hints and supplies the time and hint
 * counts.
 */
#include "analytics/BasicEventTracker.h"

#include "utilities/logging/DevLog.h"

namespace BW::Analytics {

using Utilities::DevLog;
using Utilities::LogCategory;

// levelStats may be null and hasInternetConnection may be empty, as both are tested before use.
// The backends are called without a test, so each entry must be non-null.
BasicEventTracker::BasicEventTracker(AnalyticsData data, std::vector<std::shared_ptr<IAnalyticsEventTracker>> backends,
                                     std::shared_ptr<ILevelStatsTracker> levelStats,
                                     std::function<bool()> hasInternetConnection)
    : analyticsData_(std::move(data)),
      eventTrackers_(std::move(backends)),
      levelStatsTracker_(std::move(levelStats)),
      hasInternetConnection_(std::move(hasInternetConnection)),
      eventBuilder_(kBuilderCapacity, *this) {}

void BasicEventTracker::Initialize() {
  // The backends get their configured events first, so they are ready when the stats tracker
  // receives this tracker and flushes the last session.
  Init(analyticsData_);
  if (levelStatsTracker_) {
    levelStatsTracker_->Initialize(*this);
    levelStatsTracker_->FlushStatsFromLastSession();
  }
  isInitialized_ = true;
}

// One builder serves all events, so the returned reference is to the same object each time. An
// event must be finished with Track before the next one is started, or its contents are replaced.
TrackEventBuilder& BasicEventTracker::Start(const AnalyticEvent& event) {
  eventBuilder_.Clear();
  eventBuilder_.SetEvent(event);
  return eventBuilder_;
}

TrackEventBuilder& BasicEventTracker::LevelStartEvent(const OptionalText& levelId, const OptionalText& position,
                                                      const OptionalText& placement, const OptionalText& levelState) {
  // The stats tracker was handed this tracker in Initialize, so it is called before Start: an
  // event begun from inside that call would otherwise reset the shared builder.
  if (levelStatsTracker_) levelStatsTracker_->OnLevelEnter(levelId, position, placement);
  // With no connection check supplied the event reports 0, the same as being offline.
  const bool online = hasInternetConnection_ && hasInternetConnection_();
  return Start(analyticsData_.eventLevelStarted)
      .Add("level_id", levelId)
      .Add("position", position)
      .Add("placement", placement)
      .Add("level_state", levelState)
      .Add(AnalyticsData::InternetConnectionParameter(online));
}

TrackEventBuilder& BasicEventTracker::LevelStatsEvent(const OptionalText& levelId, const OptionalText& position,
                                                      const OptionalText& placement) {
  return Start(analyticsData_.eventLevelStats)
      .Add("level_id", levelId)
      .Add("position", position)
      .Add("placement", placement);
}

TrackEventBuilder& BasicEventTracker::LevelExitEvent(const OptionalText& levelId, const OptionalText& position,
                                                     const OptionalText& placement) {
  CoreLevelStats stats;
  if (levelStatsTracker_) {
    // The exit is reported before the stats are read, so the event carries the figures as they
    // stand after it. Without a stats tracker the defaults of CoreLevelStats are sent, and the
    // keys stay in place.
    levelStatsTracker_->OnLevelExit();
    stats = levelStatsTracker_->CoreStats();
  }
  return Start(analyticsData_.eventLevelExited)
      .Add("level_id", levelId)
      .Add("position", position)
      .Add("placement", placement)
      .Add("time_spent", stats.TimeSpentInSeconds)
      .Add("hints_used", stats.HintsUsed);
}

TrackEventBuilder& BasicEventTracker::LevelFinishEvent(const OptionalText& levelId, const OptionalText& position,
                                                       const OptionalText& result, const OptionalText& placement) {
  CoreLevelStats stats;
  if (levelStatsTracker_) {
    // Same order as on exit: close the level first, then read its totals.
    levelStatsTracker_->OnLevelFinish();
    stats = levelStatsTracker_->CoreStats();
  }
  const bool online = hasInternetConnection_ && hasInternetConnection_();
  return Start(analyticsData_.eventLevelFinished)
      .Add("level_id", levelId)
      .Add("position", position)
      .Add("result", result)
      .Add("placement", placement)
      .Add("time_spent", stats.TimeSpentInSeconds)
      .Add("hints_used", stats.HintsUsed)
      .Add(AnalyticsData::InternetConnectionParameter(online));
}

TrackEventBuilder& BasicEventTracker::ButtonTapEvent(const OptionalText& buttonName) {
  return Start(analyticsData_.eventButtonTap).Add("button_name", buttonName);
}

TrackEventBuilder& BasicEventTracker::SessionStartEvent(std::int32_t sessionCount, const OptionalText& sessionType) {
  return Start(analyticsData_.eventSessionStart).Add("session_count", sessionCount).Add("session_type", sessionType);
}

TrackEventBuilder& BasicEventTracker::HintUseEvent(const OptionalText& levelId, const OptionalText& hintType) {
  CoreLevelStats stats;
  if (levelStatsTracker_) {
    // The reverse of exit and finish: the stats are read before the hint is reported, so
    // time_spent is the value from before this hint was recorded.
    stats = levelStatsTracker_->CoreStats();
    levelStatsTracker_->OnHintUse(hintType);
  }
  return Start(analyticsData_.eventHintUse)
      .Add("level_id", levelId)
      .Add("hint_type", hintType)
      .Add("time_spent", stats.TimeSpentInSeconds);
}

TrackEventBuilder& BasicEventTracker::NewEvent(const AnalyticEvent& event) { return Start(event); }

// Sends nothing when the count has no milestone. It uses the shared builder too, so calling it
// between another event's start and its Track would replace that event.
void BasicEventTracker::TrackLevelReachedIfNecessary(std::int32_t levelIndex) {
  if (const std::optional<AnalyticEvent> event = analyticsData_.GetLevelReachedEvent(levelIndex)) {
    Start(*event).Track();
  }
}

// Also called by Initialize with the tracker's own data. Data passed in directly reaches the
// backends but leaves analyticsData_ as it was, so the events built here still come from the
// constructor's data.
void BasicEventTracker::Init(const AnalyticsData& data) {
  for (const auto& backend : eventTrackers_) backend->Init(data);
}

// Each backend keeps its own consent handling; nothing is stored here, so a backend learns the
// consent through this call alone.
void BasicEventTracker::SetConsent(bool hasConsent) {
  for (const auto& backend : eventTrackers_) backend->SetConsent(hasConsent);
}

void BasicEventTracker::TrackAdNotShown(const AdFailInfo& info) {
  for (const auto& backend : eventTrackers_) backend->TrackAdNotShown(info);
}

void BasicEventTracker::TrackRevenue(const AdShowInfo& info) {
  // No flag test here: the backends check the revenue event's flags and the banner flags
  // themselves, and a record that matches neither is dropped without a log line.
  for (const auto& backend : eventTrackers_) backend->TrackRevenue(info);
}

void BasicEventTracker::TrackAdClick(const AdClickInfo& info) {
  for (const auto& backend : eventTrackers_) backend->TrackAdClick(info);
}

void BasicEventTracker::TrackFirstInterstitialSave(const AdShowInfo& info) {
  for (const auto& backend : eventTrackers_) backend->TrackFirstInterstitialSave(info);
}

bool BasicEventTracker::ReachesABackend(const AnalyticEvent& event) const {
  // One known flag is enough. AppMetrica | Adjust (4 | 2 = 6) passes, while AppMetrica alone (4)
  // is dropped with a warning. The test looks at flags, not at which backends are in the list.
  if (IncludesFirebase(event.Affected()) || IncludesAdjust(event.Affected())) return true;
  DevLog::Warn(LogCategory::Analytics, "Event " + event.EventName() + " dropped: its targets (" +
                                           DebugString(event.Affected()) + ") have no tracker");
  return false;
}

void BasicEventTracker::TrackEvent(const AnalyticEvent& event, std::span<const AnalyticParameter> parameters) {
  // Tested once before the loop, so an event without a tracker gives one warning and not one per
  // backend.
  if (!ReachesABackend(event)) return;
  for (const auto& backend : eventTrackers_) backend->TrackEvent(event, parameters);
}

void BasicEventTracker::TrackEvent(const AnalyticEvent& event, const AnalyticParameter& parameter) {
  if (!ReachesABackend(event)) return;
  // The single parameter is passed on as it is, leaving each backend to convert it in its own
  // overload.
  for (const auto& backend : eventTrackers_) backend->TrackEvent(event, parameter);
}

void BasicEventTracker::TrackEvent(const AnalyticEvent& event) {
  if (!ReachesABackend(event)) return;
  for (const auto& backend : eventTrackers_) backend->TrackEvent(event);
}

}  // namespace BW::Analytics
