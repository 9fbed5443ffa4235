#pragma once
// For the ads tests: a stepped frame loop with the simulated mediation network attached, a settings
// record, and a controller stand-in that answers the parts' questions the simple way (a unit loads
// while its channel is enabled and it is empty, unless the test refuses it; every unit may show).

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/AdUnitsInstaller.h"
#include "ads/AdsConditions.h"
#include "ads/MonetizationAreaHandling.h"
#include "ads/ApplovinAdsProvider.h"
#include "ads/IAdsController.h"
#include "engine/core/FrameLoop.h"
#include "sdk/mediation/SimMediationSdk.h"

namespace BW::Ads::Testing {

// Parse errors are collected but not passed on, so a malformed script does not fail the test here;
// the network runs with whatever FromText returned.
inline std::shared_ptr<sdk::mediation::SimMediationSdk> MakeNetwork(std::string_view script) {
  std::vector<std::string> errors;
  auto parsed = sdk::mediation::MediationScript::FromText(script, "test script", errors);
  return std::make_shared<sdk::mediation::SimMediationSdk>(std::move(parsed));
}

inline Config::AdUnitSettingsPtr Unit(std::string name, std::string id, AdChannel channel, bool autoRetry = true) {
  auto settings = std::make_shared<Config::AdUnitSettings>(std::move(name), "", std::move(id), channel);
  settings->AutoRetry = autoRetry;
  return settings;
}

// The public fields are the test's controls: a change takes effect at the next call, since their
// values are read afresh each time.
class FakeAdsController : public IAdsController {
 public:
  explicit FakeAdsController(AdsControllerConfig config, AdsClocks clocks)
      : config_(std::move(config)), sessionValues_(std::move(clocks)) {}

  AdUnits& MutableUnits() { return units_; }
  AdsControllerConfig& MutableConfig() { return config_; }
  const AdUnits& Units() const override { return units_; }
  Conditions::IAdsConditions& AdsConditions() override { return conditions_; }
  const AdsControllerConfig& Config() const override { return config_; }
  IAdsSessionValues& SessionValues() override { return sessionValues_; }
  IMonetizationAreaHandling& MonetizationAreaHandling() override { return busyArea_; }
  Tools::AdsLoadingObserver* LoadingObserver() override { return nullptr; }
  void RegisterPlugin(std::shared_ptr<IAdsPlugin> plugin) override { plugins.push_back(std::move(plugin)); }
  // std::erase removes every equal pointer, so a plugin registered twice is gone after one call.
  void UnregisterPlugin(const std::shared_ptr<IAdsPlugin>& plugin) override { std::erase(plugins, plugin); }
  bool IsInitialized() const override { return initialized; }
  bool IsAdsEnabled() const override { return adsEnabled; }
  void SetIsAdsEnabled(bool enabled) override { adsEnabled = enabled; }
  bool IsAdFormatEnabled(Ad) const override { return adsEnabled; }
  void ResetSessionValues() override { sessionValues_.Reset(); }
  // Swaps the config but leaves units and session values as they are, and reports the
  // `initialized` field without changing it; a test sets that field to false to play a failed
  // start.
  void Initialize(AdsControllerConfig config, InitializeCallback callback) override {
    config_ = std::move(config);
    if (callback) callback(initialized);
  }
  void ShowBanner(const std::string&) override {}
  void HideBanner() override {}
  void SetBannerRefreshRate(double) override {}
  // Readiness and shows are not linked: the readiness questions answer false, yet ShowInterstitial
  // and LoadAndShowRewardedAd still give showResult.
  bool IsInterstitialReady() override { return false; }
  bool IsInterstitialPossibleToShow(const std::string&) override { return false; }
  // Answers every show with the result the test sets.
  void ShowInterstitial(const std::string&, ShowCallback callback) override {
    if (callback) callback(showResult);
  }
  bool IsRewardedAdReady() override { return false; }
  void LoadAndShowRewardedAd(const std::string&, float, ShowCallback callback) override {
    if (callback) callback(showResult);
  }
  void OpenDebugMenu() override {}
  void Cheat(const std::string&) override {}
  void SetHasUserConsent(bool) override {}
  void SetDoNotSell(bool) override {}
  void EnableAd(Ad, bool) override {}
  void SyncConditions() override {}
  void SetIsAgeRestrictedUser(bool) override {}
  void SetRetentionDay(std::int32_t day) override { sessionValues_.SetRetentionDay(day); }
  void SetGameProgress(std::int32_t progress) override { sessionValues_.SetGameProgress(progress); }
  void OverrideAutoRetry(bool) override {}
  void OverrideRetryDelay(float, float) override {}
  bool IsAdsBusy() const override { return busyArea_.IsInArea(); }
  // The first refusal wins, in the order test, channel, status: a filled unit in a disabled
  // channel is refused with "Channel is disabled."
  std::pair<bool, std::string> CanLoadAdUnit(const Providers::IAdUnit& unit) override {
    if (refusedLoads.contains(unit.AdUnitId())) return {false, "Refused by the test."};
    if (!config_.IsAdChannelEnabled(unit.Channel())) return {false, "Channel is disabled."};
    if (unit.Status() != Providers::AdUnitStatus::Empty) {
      return {false, std::string("Ad unit status is ") + Providers::EnumName(unit.Status()) + "."};
    }
    return {true, {}};
  }
  // Looks at neither the status nor the context, so even an empty unit may be shown.
  std::pair<bool, std::string> CanShowAdUnit(const Providers::IAdUnit& unit, const Tools::AdShowContext&) override {
    if (refusedShows.contains(unit.AdUnitId())) return {false, "Refused by the test."};
    return {true, {}};
  }
  Utilities::CompositeBool& IsBannerEnabled() override { return banner_; }

  std::set<std::string> refusedLoads;
  std::set<std::string> refusedShows;
  std::vector<std::shared_ptr<IAdsPlugin>> plugins;
  bool initialized = true;
  bool adsEnabled = true;
  AdCallbackResult showResult = AdCallbackResult::Completed();

 private:
  AdsControllerConfig config_;
  AdsSessionValues sessionValues_;
  AdUnits units_;
  Conditions::CompositeAdsConditions conditions_;
  Ads::MonetizationAreaHandling busyArea_;
  Utilities::CompositeBool banner_;
};

// A unit whose state the test sets directly; it records what it was asked. A show answers the next
// queued result (Completed when none is queued) at once, and a shown ad leaves the unit empty.
template <class Interface, Ad Format>
class FakeUnit : public Providers::AdUnitImpl<Interface> {
 public:
  explicit FakeUnit(const Config::AdUnitSettingsPtr& settings) : Providers::AdUnitImpl<Interface>(settings) {
    // The this-> here and below is required: the base depends on a template parameter, so its
    // members are not found by plain name.
    this->SetSettings(settings);
  }
  Ad Type() const override { return Format; }
  // Counts the request without changing the status; the test decides when the unit becomes Filled.
  void Load() override { ++loads; }
  void ScheduleLoad(double) override { ++loads; }
  void Show(const std::string& placement, Providers::IFullscreenAdUnit::ShowCallback callback) override {
    // Throws before anything is recorded, so a broken show leaves shows, the result queue and the
    // status untouched.
    if (throwOnShow) throw std::runtime_error("show broke");
    shows.push_back(placement);
    AdCallbackResult result = AdCallbackResult::Completed();
    if (!showResults.empty()) {
      result = showResults.front();
      showResults.pop_front();
    }
    // Emptied before the callback, so code in it sees an empty unit and a Fill made there is not
    // wiped. With one failure queued, the first show answers that failure and the second answers
    // Completed.
    Empty();
    if (callback) callback(result);
  }
  bool SetPriceFloor(std::optional<double> cpi) override {
    floors.push_back(cpi);
    return true;
  }
  void Fill(std::optional<double> revenue, std::string currency = "USD") {
    this->status_ = Providers::AdUnitStatus::Filled;
    this->loadedAdDetails_ = AdDetails{this->adUnitId_, "Net", revenue, std::move(currency), "AppLovin"};
  }
  void Empty() {
    this->status_ = Providers::AdUnitStatus::Empty;
    this->loadedAdDetails_.reset();
  }
  // Changes the status alone: going to Empty this way keeps the loaded ad details, which Empty()
  // clears.
  void SetStatus(Providers::AdUnitStatus status) { this->status_ = status; }
  void SetLastFailure(std::optional<AdFailure> failure) { this->lastFailure_ = std::move(failure); }

  int loads = 0;
  std::vector<std::optional<double>> floors;
  std::deque<AdCallbackResult> showResults;
  std::vector<std::string> shows;
  bool throwOnShow = false;

 protected:
  const char* ClassName() const override { return "FakeUnit"; }
};
using FakeInterstitial = FakeUnit<Providers::IInterstitialAdUnit, Ad::Interstitial>;

// A rewarded unit as the real one behaves: a load callback is answered only by the next fill
// (Completed) or by StopLoading (Timeout), and the debug switch makes a filled unit not ready.
class FakeRewarded final : public FakeUnit<Providers::IRewardedAdUnit, Ad::Rewarded> {
 public:
  using FakeUnit::FakeUnit;
  using FakeUnit::Load;
  // The switch affects readiness alone; the status and the ad details stay in place.
  bool IsReady() const override { return FakeUnit::IsReady() && !notReadyDebug; }
  void Load(LoadCallback callback) override {
    ++loads;
    if (callback) waiting.push_back(std::move(callback));
  }
  void StopLoading() override {
    ++stopLoadings;
    Answer(AdCallbackResult::FromFailure(AdFailure::Timeout()));
  }
  bool IsNotReadyDebug() const override { return notReadyDebug; }
  void SetNotReadyDebug(bool value) override { notReadyDebug = value; }
  // Fills and answers the waiting load callbacks.
  void Fill(std::optional<double> revenue, std::string currency = "USD") {
    // The unit is filled first, so the waiting callbacks already find it Filled with its details.
    // This Fill hides the base one and is not virtual: a call through a FakeUnit reference would
    // leave the callbacks waiting.
    FakeUnit::Fill(revenue, std::move(currency));
    Answer(AdCallbackResult::Completed());
  }

  int stopLoadings = 0;
  bool notReadyDebug = false;
  std::vector<LoadCallback> waiting;

 private:
  void Answer(const AdCallbackResult& result) {
    // The list is swapped out before the calls, so a callback may load again without disturbing
    // the loop; its new callback waits for the next answer.
    for (auto& callback : std::exchange(waiting, {})) callback(result);
  }
};

// The whole loading rig over the simulated network: provider, units from the config, the installed
// parts, on a stepped loop.
struct LoadingRig {
  // Declared first and so destroyed last: members go in reverse order, starting with parts and
  // controller, and the loop outlives everything built over it.
  engine::FrameLoop loop;
  std::shared_ptr<sdk::mediation::SimMediationSdk> network;
  std::shared_ptr<ApplovinStaticAdsSettings> settings = std::make_shared<ApplovinStaticAdsSettings>();
  std::unique_ptr<Providers::ApplovinAdsProvider> provider;
  std::unique_ptr<FakeAdsController> controller;
  AdUnitsInstallation parts;

  LoadingRig(std::string_view script, AdsControllerConfig config) : network(MakeNetwork(script)) {
    network->Attach(loop);
    settings->sdkKey = "test-key";
    provider = std::make_unique<Providers::ApplovinAdsProvider>(
        settings, std::vector<std::shared_ptr<Providers::IApplovinNetworkInitializer>>{}, network, loop);
    controller = std::make_unique<FakeAdsController>(std::move(config), AdsClocks::Of(loop));
    // The config was moved into the controller, so it is read back from there. The units are
    // created before Install, which is given the controller that holds them.
    AdUnitsInstaller::CreateUnits(*provider, controller->Config(), controller->MutableUnits());
    parts = AdUnitsInstaller::Install(*controller, controller->SessionValues());
  }
  AdUnits::UnitPtr Find(std::string_view id) const { return controller->Units().FindUnit(id); }
  // Steps whole frames of dt until `seconds` have passed.
  void Run(double seconds, double dt = 0.1) { loop.RunFor(seconds, dt); }
};

}  // namespace BW::Ads::Testing
