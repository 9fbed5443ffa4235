#pragma once
// Keeps a list of ad units for rewarded requests only: a listed unit (an interstitial standing in
// for a missing rewarded ad, say) never shows for a plain interstitial placement, and while the
// plugin is muted the listed units neither load nor show. It acts only through its conditions,
// which apply from registration on, enabled or not. The game registers none.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdsConditions.h"
#include "ads/AdsPluginBase.h"

namespace BW::Ads::RewardedOnlyFallback {

struct RewardedOnlyFallbackConfig {
  std::vector<std::string> UnitIds;
  bool IsRewardedOnlyFallback(std::string_view adUnitId) const;
};

class RewardedOnlyFallbackPlugin;

class RewardedOnlyFallbackConditions final : public Conditions::IAdsConditions {
 public:
  // The plugin owns these conditions and outlives them in the controller.
  explicit RewardedOnlyFallbackConditions(const RewardedOnlyFallbackPlugin& plugin) : plugin_(plugin) {}
  bool CanShowInterstitial(const std::string&) override { return true; }
  bool CanShowDoubleInterstitial(const std::string&) override { return true; }
  bool CanShowAdUnit(const std::string& adUnitId, const Tools::AdShowContext& context) override;
  bool CanAutoloadAdUnit(const std::string& adUnitId) override;
  void Configure() override {}

 private:
  const RewardedOnlyFallbackPlugin& plugin_;
};

class RewardedOnlyFallbackPlugin : public AdsPluginBase {
 public:
  RewardedOnlyFallbackPlugin(IAdsController& adsController, RewardedOnlyFallbackConfig config);
  const RewardedOnlyFallbackConfig& Config() const { return config_; }
  void SetConfig(RewardedOnlyFallbackConfig config) { config_ = std::move(config); }

 protected:
  void OnEnabled() override {}
  void OnDisabled() override {}
  const char* PluginName() const override { return "RewardedOnlyFallbackPlugin"; }

 private:
  RewardedOnlyFallbackConfig config_;
};

}  // namespace BW::Ads::RewardedOnlyFallback
