#pragma once
// One typed property per remote key. Nothing but AdsConfig is cached: each read asks the provider,
// whose answers change only when it activates new values. Readers that must keep a value for a
// scene (hint price, key settings, offer table...) read it once when they are created.

#include <cstdint>
#include <memory>

#include "ads/AdsConfigEx.h"
#include "gameplay/LevelsConfigId.h"
#include "remote/IRemoteConfigProvider.h"

namespace BW::Remote {

class RemoteValues {
 public:
  explicit RemoteValues(std::shared_ptr<IRemoteConfigProvider> provider) : provider_(std::move(provider)) {}

  Gameplay::LevelsConfigId LevelsConfigId() const {
    return provider_->Get<Gameplay::LevelsConfigId>("levels_config_id");
  }
  // No object until the first Update; each Update makes a new one, so a holder of the old one
  // keeps the old settings.
  const std::shared_ptr<Ads::AdsConfigEx>& AdsConfig() const { return adsConfig_; }
  void SetAdsConfig(std::shared_ptr<Ads::AdsConfigEx> config) { adsConfig_ = std::move(config); }
  bool MultiplierOnlyInterstitials() const { return provider_->GetBool("multiplier_only_interstitials"); }
  std::int32_t PiggyBankCapacity() const { return provider_->GetInt("piggy_bank_capacity"); }
  std::int32_t ShopOffersVariant() const { return provider_->GetInt("shop_offers_variant"); }
  bool ShopGuideEnabled() const { return provider_->GetBool("shop_guide_enabled"); }
  std::int32_t KeyUnlockLevel() const { return provider_->GetInt("key_unlock_level"); }
  std::int32_t KeyLevelInterval() const { return provider_->GetInt("key_level_interval"); }
  bool CameraBumpEnabled() const { return provider_->GetBool("camera_bump_enabled"); }
  std::int32_t DirectionHintPrice() const { return provider_->GetInt("direction_hint_price"); }
  bool RatingEnabled() const { return provider_->GetBool("rating_enabled"); }
  std::int32_t RatingBotsConfigId() const { return provider_->GetInt("rating_bots_config_id"); }
  bool EnableBackToBackLoading() const { return provider_->GetBool("ads_b2b_enabled"); }
  std::int32_t MinProgressToLoadInterstitial() const { return provider_->GetInt("ads_inter_min_progress_to_load"); }
  bool AdsOverrideAutoRetry() const { return provider_->GetBool("ads_loading_auto_retry"); }
  float AdsLoadingMinDelay() const { return provider_->GetFloat("ads_loading_min_delay"); }
  float AdsLoadingMaxDelay() const { return provider_->GetFloat("ads_loading_max_delay"); }

  // Parses "ads_config" into a new AdsConfig, validates it, then overwrites its default intervals
  // and skip rule from the five single keys, which so win over the same settings inside the JSON.
  void Update();

 private:
  std::shared_ptr<IRemoteConfigProvider> provider_;
  std::shared_ptr<Ads::AdsConfigEx> adsConfig_;
};

}  // namespace BW::Remote
