/*
 * Decides when the one-time ecpm event goes out and keeps what that decision needs in one JSON
 * record in the preferences. Each interstitial's revenue is appended and saved, then the
 * conditions are tried; a completed level tries them again without adding anything. The try reads
 * the player's level count, the stored revenues and the current config, and finds the matching
 * event token in the list the provider gave at construction. A new config triggers no try by
 * itself and counts from the next interstitial or level.
 */
#include "analytics/AdjustEcpmEventTracker.h"

#include <fmt/format.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/prefs/IPreferences.h"
#include "sdk/analytics/EventLog.h"
#include "utilities/logging/DevLog.h"

namespace BW::Analytics {

using sdk::analytics::InvariantDouble;
using Utilities::DevLog;

namespace {
const Utilities::LogCategory kCategory{"AdjustEcpm"};
}

std::string AdjustEcpmRemoteConfig::ToString() const {
  return fmt::format("Tier: {0}, Ecpm: {1}, CompletedLevels: {2}, ShownInters: {3} - IsConfigValid:{4}", Tier,
                     InvariantDouble(Ecpm), CompletedLevels, ShownInters, IsConfigValid() ? "True" : "False");
}

AdjustEcpmEventTracker::AdjustEcpmEventTracker(std::shared_ptr<IAdjustEcpmEventsProvider> eventsProvider,
                                               std::shared_ptr<IAnalyticsTracker> eventTracker,
                                               std::shared_ptr<IAdjustEcpmUserProgress> userProgress,
                                               std::shared_ptr<engine::IPreferences> preferences)
    : eventsProvider_(std::move(eventsProvider)),
      eventTracker_(std::move(eventTracker)),
      userProgress_(std::move(userProgress)),
      preferences_(std::move(preferences)) {
  // The stored attempt flag must be loaded before the first try, or an install that has used its
  // attempt could try again. That first try still sees the default config, whose Tier of -1 is
  // invalid, so it can only log.
  Init();
  TryTrack();
}

void AdjustEcpmEventTracker::Init() {
  const std::string text = preferences_->GetString(SaveKey, "");
  if (!text.empty()) {
    // With exceptions turned off, broken text parses to a value that is not an object. The
    // is_object test is therefore repeated before every lookup, and each key is taken only if it
    // has the right type.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    const auto attempted = json.is_object() ? json.find("IsTrackAttempted") : json.end();
    if (json.is_object() && attempted != json.end() && attempted->is_boolean()) isTrackAttempted_ = attempted->get<bool>();
    const auto revenues = json.is_object() ? json.find("InterRevenues") : json.end();
    if (json.is_object() && revenues != json.end() && revenues->is_array()) {
      // Entries that are not numbers are skipped, which moves the later revenues forward.
      for (const nlohmann::json& r : *revenues)
        if (r.is_number()) interRevenues_.push_back(r.get<double>());
    }
    if (!json.is_object()) DevLog::Error(kCategory, std::string(SaveKey) + " is not a record and is read as empty");
  }
  eventDatas_ = eventsProvider_->GetEventDatas();
}

// Writes the flag and the full revenue list together, so the two cannot get out of step in
// storage.
void AdjustEcpmEventTracker::Save() {
  const nlohmann::json json = {{"IsTrackAttempted", isTrackAttempted_}, {"InterRevenues", interRevenues_}};
  preferences_->SetString(SaveKey, json.dump());
  preferences_->Save();
}

void AdjustEcpmEventTracker::OnInterstitialShown(const AdRevenueInfoForAdjust& info) {
  if (info.AdFormat != "interstitial") {
    DevLog::Error(kCategory, "Ad format is not interstitial: " + info.AdFormat + " for AdjustEcpmEventTracker");
    return;
  }
  // Saved before the try, so the impression counts in later runs even when nothing is sent now.
  interRevenues_.push_back(info.Revenue);
  Save();
  TryTrack();
}

double AdjustEcpmEventTracker::CurrentEcpm() const {
  if (interRevenues_.empty()) return 0;
  // The count is at least 1, so a ShownInters of 0 cannot divide by zero, and at most the number
  // of stored revenues. With 5 configured, 0.01, 0.012, 0.009, 0.011 and 0.013 add up to 0.055,
  // average 0.011 and give 11.
  const std::size_t count =
      std::min(interRevenues_.size(), static_cast<std::size_t>(std::max(config_.ShownInters, 1)));
  double sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += interRevenues_[i];
  return sum / static_cast<double>(count) * 1000.0;
}

// Fills data as soon as a matching event is found, even if the level or interstitial count then
// fails, so data means something to the caller only when true is returned.
bool AdjustEcpmEventTracker::PassTrackConditions(std::int32_t completedLevels, AdjustEcpmEventData& data) const {
  if (!config_.IsConfigValid()) return false;
  const auto it = std::find_if(eventDatas_.begin(), eventDatas_.end(), [&](const AdjustEcpmEventData& d) {
    // The threshold is compared exactly, so the config must carry the same number as the event
    // list: 10.5 finds no event listed under 10.4.
    return d.CompletedLevels == config_.CompletedLevels && d.Ecpm == config_.Ecpm && d.Tier == config_.Tier;
  });
  if (it == eventDatas_.end()) {
    DevLog::Error(kCategory, "Event data not found: " + config_.ToString());
    return false;
  }
  data = *it;
  return completedLevels == config_.CompletedLevels &&
         interRevenues_.size() >= static_cast<std::size_t>(std::max(config_.ShownInters, 0));
}

void AdjustEcpmEventTracker::TryTrack() {
  DevLog::Info(kCategory, "Try track Ecpm event for config:" + config_.ToString());
  if (isTrackAttempted_) {
    DevLog::Info(kCategory, "Ecpm event already has a track attempt");
    return;
  }
  const std::int32_t completed = userProgress_->CompletedLevels();
  AdjustEcpmEventData data;
  const double current = CurrentEcpm();
  if (PassTrackConditions(completed, data)) {
    // Stored before the comparison and the sending: a player below the threshold has used the
    // attempt too, and a run that ends during sending does not send again later.
    isTrackAttempted_ = true;
    Save();
    DevLog::Info(kCategory, "Current Ecpm: " + InvariantDouble(current) + ", Config Ecpm: " + InvariantDouble(config_.Ecpm));
    if (config_.Ecpm <= current) {
      const AnalyticEvent event(AffectedAnalytics::Adjust,
                                fmt::format("complete_{0}_ecpm_{1}_tier_{2}", config_.CompletedLevels,
                                            InvariantDouble(config_.Ecpm), config_.Tier),
                                data.AdjustToken);
      eventTracker_->NewEvent(event).Track();
      return;
    }
  }
  // Reached both when the conditions fail and when they pass with an ecpm below the threshold; the
  // last pair of numbers tells the second case.
  DevLog::Info(kCategory, "Ecpm event not tracked, conditions not met: " +
                              fmt::format("ConfigValid:{0}, ", config_.IsConfigValid() ? "True" : "False") +
                              fmt::format("CompletedLevels:{0} == {1}, ", completed, config_.CompletedLevels) +
                              fmt::format("ShownInters:{0} >= {1}, ", interRevenues_.size(), config_.ShownInters) +
                              fmt::format("CurrentEcpm:{0} >= {1}", InvariantDouble(current), InvariantDouble(config_.Ecpm)));
}

}  // namespace BW::Analytics
