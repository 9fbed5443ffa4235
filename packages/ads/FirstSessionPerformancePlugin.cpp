/*
 * Once the plugin is enabled in a first session, a coroutine waits for a fill on one of the single
 * interstitial channels and then sends one analytics event. The wait does not say which unit
 * filled, so the units are searched afterwards. The coroutine shares a flag with the plugin and
 * tests it after its suspension, before it reads a member again.
 */
#include "ads/FirstSessionPerformancePlugin.h"

#include <fmt/format.h>

#include <vector>

#include "ads/AdsDebug.h"
#include "ads/AdsLoadingObserver.h"
#include "analytics/AnalyticsData.h"

namespace BW::Ads::PerformanceTracking {

using Providers::AdUnitStatus;
using Tools::AdsDebug;

FirstSessionPerformancePlugin::FirstSessionPerformancePlugin(IAdsController& adsController,
                                                             Analytics::IAnalyticsTracker& analyticsTracker)
    : AdsPluginBase(adsController), analyticsTracker_(analyticsTracker) {}

// The coroutine holds its own reference to the flag, so it can still read false here after the
// members are gone.
FirstSessionPerformancePlugin::~FirstSessionPerformancePlugin() {
  *alive_ = false;
}

void FirstSessionPerformancePlugin::OnEnabled() {
  if (!SessionValues().IsFirstSession()) return;
  TrackFirstInterstitial(alive_).Forget();
}

engine::Task<> FirstSessionPerformancePlugin::TrackFirstInterstitial(std::shared_ptr<bool> alive) {
  AdsDebug::Log("Waiting for first interstitial to load");
  Tools::AdsLoadingObserver* observer = Controller().LoadingObserver();
  if (!observer) {
    AdsDebug::LogError("No loading observer: the ads controller has not started");
    co_return;
  }
  // One source serves every wait, so a single cancel ends whichever are still pending.
  engine::CancellationTokenSource source;
  std::vector<engine::Task<AdCallbackResult>> waits;
  for (const AdChannel channel : AdUnits::SingleInterstitialChannels) {
    waits.push_back(observer->WhenLoaded(Ad::Interstitial, channel, source.Token()));
  }
  auto first = engine::WhenAny(std::move(waits));
  co_await first;
  // Ends the other two waits.
  source.Cancel();
  source.Dispose();
  // Tested only after the cancel, so the remaining waits end even when the plugin is gone.
  if (!*alive) co_return;
  AdsDebug::Log("First interstitial loaded!");

  const auto unit = FindFilledInterstitial();
  if (!unit || !unit->LoadedAdDetails()) {
    AdsDebug::Log("Failed to find ad unit that has just finished loading");
    co_return;
  }
  const auto& event = analyticsTracker_.Data().eventFirstInterstitialSave;
  AdsDebug::Log(fmt::format("Sending first_inter_save event. Event info: {0} (Sent to {1})", event.EventName(),
                            Analytics::DebugString(event.Affected())));
  SendFirstInterstitialSaveEvent(*unit->LoadedAdDetails(), *unit);
  AdsDebug::Log("first_inter_save event sent");
}

// Returns the first match in channel order, which need not be the unit whose fill ended the wait.
// Showing counts too, since the ad may already be on screen when the search runs.
AdUnits::UnitPtr FirstSessionPerformancePlugin::FindFilledInterstitial() const {
  for (const AdChannel channel : AdUnits::SingleInterstitialChannels) {
    for (const auto& unit : Units().Get(Ad::Interstitial, channel)) {
      if (unit->Status() == AdUnitStatus::Filled || unit->Status() == AdUnitStatus::Showing) return unit;
    }
  }
  return nullptr;
}

void FirstSessionPerformancePlugin::SendFirstInterstitialSaveEvent(const AdDetails& details,
                                                                   const Providers::IAdUnit& unit) {
  Analytics::AdShowInfo info;
  // A fill without a known revenue is still reported, with the value 0.
  info.Revenue = details.Revenue.value_or(0);
  info.Currency = details.RevenueCurrency;
  info.AdFormat = ToLogString(Ad::Interstitial);
  info.Network = details.Network;
  info.AdUnitIdentifier = unit.AdUnitId();
  info.Mediation = details.Mediation;
  analyticsTracker_.TrackFirstInterstitialSave(info);
}

}  // namespace BW::Ads::PerformanceTracking
