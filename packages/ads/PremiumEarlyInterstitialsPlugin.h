#pragma once
// While the game progress lies in a configured range, raises one interstitial unit's price floor to
// a premium value; while the plugin is active (enabled and not muted) that unit loads and shows in
// the plugin's own progress ranges instead of its usual ones. The game registers none; it is kept
// for configurations that want it. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "ads/AdsPluginBase.h"
#include "ads/RangeFilter.h"

namespace BW::Ads::PremiumEarlyInterstitials {

struct UnitProperties {
  Tools::RangeFilter ProgressToLoad;
  Tools::RangeFilter ProgressToShow;
};

struct PremiumEarlyInterstitialsConfig {
  // The settings Name of the unit.
  std::string AdUnitName = "inter_main";
  Tools::RangeFilter PremiumLevelsRange;
  // Per impression, in US dollars.
  double PremiumBidFloor = 0;
  // Outside the range; none leaves the unit without a floor.
  std::optional<double> RegularBidFloor;
  UnitProperties EnabledProperties;
  UnitProperties DisabledProperties;
};

class PremiumEarlyInterstitialsPlugin : public AdsPluginBase {
 public:
  PremiumEarlyInterstitialsPlugin(IAdsController& adsController, PremiumEarlyInterstitialsConfig config)
      : AdsPluginBase(adsController), config_(std::move(config)) {}

  const PremiumEarlyInterstitialsConfig& Config() const { return config_; }
  // While enabled, the old configuration's effect is undone before the new one applies.
  void UpdateConfig(PremiumEarlyInterstitialsConfig config);
  bool IsPremiumUnit(const Providers::IAdUnit& unit) const;

  void OnGameProgressChanged(std::int32_t oldProgress, std::int32_t newProgress) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override { UpdateEffect(false); }
  void OnMuteChanged() override { UpdateEffect(false); }
  const char* PluginName() const override { return "PremiumEarlyInterstitialsPlugin"; }

 private:
  void FindUnit();
  // With fast-forward a unit waiting for its scheduled load loads at once when its floor changes.
  void UpdateEffect(bool fastForward);
  void DisableEffect(const PremiumEarlyInterstitialsConfig& oldConfig);
  void Apply(const UnitProperties& properties);

  PremiumEarlyInterstitialsConfig config_;
  AdUnits::UnitPtr interMainUnit_;
  bool isActive_ = false;
  bool isPremium_ = false;
};

}  // namespace BW::Ads::PremiumEarlyInterstitials
