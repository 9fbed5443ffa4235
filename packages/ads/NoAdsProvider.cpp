/*
 * Imitates the life of an ad by moving a status and raising events, all inside the calling method.
 * Load makes a unit Filled and announces it; a fullscreen show empties it, reports completion and
 * then, with Autoload on, loads again. Delayed loads go through the shared scheduling helper,
 * which is given the unit's shared pointer and its status.
 */
#include "ads/NoAdsProvider.h"

#include "ads/ScheduleLoadUtility.h"

namespace BW::Ads::Providers {

namespace {
constexpr const char* kTestNetwork = "TestNetwork";

// The revenue is left unknown, so a test ad loses to any priced ad in a revenue comparison and
// draws with other unpriced ones.
AdDetails TestDetails(const std::string& unitId) { return AdDetails{unitId, kTestNetwork, std::nullopt, {}, {}}; }

// The fullscreen test show: empty while "showing", Completed at once, filled again with autoload.
template <class Unit, class Reload>
void ShowAtOnce(Unit& unit, AdUnitStatus& status, bool autoload, const std::string& placement,
                const IFullscreenAdUnit::ShowCallback& callback, Reload reload) {
  // The status changes before anyone is told, so handlers and the callback see a spent unit. The
  // reload comes last, which puts Loaded after the show's result. autoload was copied at the call,
  // so changing the unit's flag in the callback affects only later shows.
  status = AdUnitStatus::Empty;
  unit.Shown.Raise(unit, placement, AdCallbackResult::Completed());
  if (callback) callback(AdCallbackResult::Completed());
  if (autoload) reload();
}
}  // namespace

NoopInterstitialAdUnit::NoopInterstitialAdUnit(const Config::AdUnitSettingsPtr& settings) : AdUnitImpl(settings) {
  // Set once and never cleared here, so details exist even while the unit is empty; their presence
  // does not mean that an ad is loaded.
  loadedAdDetails_ = TestDetails(adUnitId_);
}

void NoopInterstitialAdUnit::Load() {
  status_ = AdUnitStatus::Filled;
  Loaded.Raise(*this);
}

void NoopInterstitialAdUnit::ScheduleLoad(double seconds) { Tools::ScheduleLoadImpl(shared_from_this(), status_, seconds); }

void NoopInterstitialAdUnit::Show(const std::string& placement, ShowCallback callback) {
  ShowAtOnce(*this, status_, Autoload, placement, callback, [this] { Load(); });
}

NoopRewardedAdUnit::NoopRewardedAdUnit(const Config::AdUnitSettingsPtr& settings) : AdUnitImpl(settings) {
  loadedAdDetails_ = TestDetails(adUnitId_);
}

void NoopRewardedAdUnit::Load(LoadCallback callback) {
  status_ = AdUnitStatus::Filled;
  // The callback runs before Loaded is raised, but the status is already Filled for both.
  if (callback) callback(AdCallbackResult::Completed());
  Loaded.Raise(*this);
}

void NoopRewardedAdUnit::ScheduleLoad(double seconds) { Tools::ScheduleLoadImpl(shared_from_this(), status_, seconds); }

void NoopRewardedAdUnit::Show(const std::string& placement, ShowCallback callback) {
  // The automatic reload has no caller to answer, so it is announced through Loaded alone.
  ShowAtOnce(*this, status_, Autoload, placement, callback, [this] { Load(nullptr); });
}

NoopBannerAdUnit::NoopBannerAdUnit(const Config::AdUnitSettingsPtr& settings) : AdUnitImpl(settings) {
  loadedAdDetails_ = TestDetails(adUnitId_);
}

void NoopBannerAdUnit::Load() {
  status_ = AdUnitStatus::Filled;
  Loaded.Raise(*this);
}

void NoopBannerAdUnit::ScheduleLoad(double seconds) { Tools::ScheduleLoadImpl(shared_from_this(), status_, seconds); }

}  // namespace BW::Ads::Providers
