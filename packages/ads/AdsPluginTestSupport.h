#pragma once
// For the plugin tests: the controller stand-in with a real loading observer, that counts the
// loading-loop refreshes and hands plugins their news the way the controller does (registration
// adds the extra conditions; SetGameProgress tells every plugin).

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ads/AdsConditions.h"
#include "ads/AdsLoadingObserver.h"
#include "ads/AdsTestSupport.h"
#include "ads/IAdsController.h"
#include "ads/MonetizationAreaHandling.h"

namespace BW::Ads::Testing {

class PluginHostController final : public FakeAdsController {
 public:
  PluginHostController() : FakeAdsController({}, {[] { return 0.0; }, [] { return 0.0; }}) {}

  Tools::AdsLoadingObserver* LoadingObserver() override { return &observer_; }
  void RegisterPlugin(std::shared_ptr<IAdsPlugin> plugin) override {
    if (auto extra = plugin->ExtraConditions()) conditions.Add(extra);
    plugins.push_back(std::move(plugin));
  }
  void UnregisterPlugin(const std::shared_ptr<IAdsPlugin>& plugin) override {
    if (auto extra = plugin->ExtraConditions()) conditions.Remove(extra);
    std::erase(plugins, plugin);
  }
  void SyncConditions() override { ++syncs; }
  void SetGameProgress(std::int32_t progress) override {
    const auto old = SessionValues().GameProgress();
    SessionValues().SetGameProgress(progress);
    for (const auto& plugin : plugins) plugin->OnGameProgressChanged(old, progress);
  }

  // A fill as the controller relays it: the plugins hear it, then the observer's waits.
  void Filled(Providers::IAdUnit& unit) {
    for (const auto& plugin : plugins) plugin->OnAdLoaded(unit);
    observer_.CheckPromises();
  }

  // The plugins' extra conditions, as the controller joins them.
  Conditions::CompositeAdsConditions conditions;
  int syncs = 0;

 private:
  Tools::AdsLoadingObserver observer_{*this};
};

// A unit the test fills and empties by hand; it records floors, burns and scheduled loads.
template <class Interface, Ad Format>
class ProbeUnit : public Providers::AdUnitImpl<Interface> {
 public:
  explicit ProbeUnit(const Config::AdUnitSettingsPtr& settings) : Providers::AdUnitImpl<Interface>(settings) {
    this->SetSettings(settings);
  }
  Ad Type() const override { return Format; }
  void Load() override { this->status_ = Providers::AdUnitStatus::Loading; }
  void ScheduleLoad(double seconds) override {
    scheduled.push_back(seconds);
    if (this->status_ == Providers::AdUnitStatus::Empty) this->status_ = Providers::AdUnitStatus::LoadingScheduled;
  }
  void Show(const std::string&, Providers::IFullscreenAdUnit::ShowCallback callback) override {
    if (callback) callback(AdCallbackResult::Completed());
  }
  bool Burn() override {
    ++burns;
    return true;
  }
  bool SetPriceFloor(std::optional<double> cpi) override {
    floors.push_back(cpi);
    return true;
  }
  void Fill(std::optional<double> revenue) {
    this->status_ = Providers::AdUnitStatus::Filled;
    this->loadedAdDetails_ = AdDetails{this->adUnitId_, "Net-" + this->adUnitId_, revenue, "USD", "AppLovin"};
  }
  void SetStatus(Providers::AdUnitStatus status) { this->status_ = status; }

  std::vector<std::optional<double>> floors;
  std::vector<double> scheduled;
  int burns = 0;

 protected:
  const char* ClassName() const override { return "ProbeUnit"; }
};

using ProbeInterstitial = ProbeUnit<Providers::IInterstitialAdUnit, Ad::Interstitial>;

class ProbeRewarded final : public ProbeUnit<Providers::IRewardedAdUnit, Ad::Rewarded> {
 public:
  using ProbeUnit::ProbeUnit;
  using ProbeUnit::Load;
  void Load(LoadCallback) override { Load(); }
  void StopLoading() override {}
  bool IsNotReadyDebug() const override { return false; }
  void SetNotReadyDebug(bool) override {}
};

// Adds a unit made from (name, id, channel) to the host's registry and returns it.
template <class Unit>
std::shared_ptr<Unit> AddUnit(PluginHostController& host, std::string name, std::string id, AdChannel channel) {
  auto unit = std::make_shared<Unit>(Testing::Unit(std::move(name), std::move(id), channel));
  if constexpr (std::is_base_of_v<Providers::IRewardedAdUnit, Unit>) {
    host.MutableUnits().SetRewarded(channel, unit);
  } else {
    host.MutableUnits().SetInterstitial(channel, unit);
  }
  return unit;
}

}  // namespace BW::Ads::Testing
