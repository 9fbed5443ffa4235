/*
 * Switches one ad unit between two sets of progress ranges and two price floors. Enabling, muting,
 * disabling and progress changes all lead to UpdateEffect, which compares the wanted state with
 * isActive_ and isPremium_ and writes to the unit only on a difference. The two flags record what
 * has been applied to the unit now held, so they must be reset before another unit is looked up.
 */
#include "ads/PremiumEarlyInterstitialsPlugin.h"

#include "ads/AdsDebug.h"

namespace BW::Ads::PremiumEarlyInterstitials {

using Tools::AdsDebug;

void PremiumEarlyInterstitialsPlugin::UpdateConfig(PremiumEarlyInterstitialsConfig config) {
  // config_ is replaced first, so undoing the effect needs the old values passed along.
  const PremiumEarlyInterstitialsConfig old = std::exchange(config_, std::move(config));
  // Disabling has already undone the effect, and OnEnabled looks the unit up by the new name.
  if (!IsEnabled()) return;
  // Must come before FindUnit, while interMainUnit_ is still the unit that was changed.
  DisableEffect(old);
  FindUnit();
  UpdateEffect(false);
}

bool PremiumEarlyInterstitialsPlugin::IsPremiumUnit(const Providers::IAdUnit& unit) const {
  return unit.Settings() && Tools::EqualsIgnoreCase(unit.Settings()->Name, config_.AdUnitName);
}

void PremiumEarlyInterstitialsPlugin::OnEnabled() {
  FindUnit();
  UpdateEffect(false);
}

void PremiumEarlyInterstitialsPlugin::OnGameProgressChanged(std::int32_t, std::int32_t) { UpdateEffect(true); }

void PremiumEarlyInterstitialsPlugin::FindUnit() {
  interMainUnit_ = Units().FindUnitByName(config_.AdUnitName);
  // A configuration naming no unit leaves every unit as it is.
  if (!interMainUnit_) AdsDebug::LogError("Premium early interstitials: no ad unit named " + config_.AdUnitName);
}

void PremiumEarlyInterstitialsPlugin::UpdateEffect(bool fastForward) {
  if (!interMainUnit_) return;
  bool activityChanged = false;
  if (IsEnabled() && isActive_ != !Mute()) {
    isActive_ = !Mute();
    Apply(isActive_ ? config_.EnabledProperties : config_.DisabledProperties);
    activityChanged = true;
  } else if (!IsEnabled() && isActive_) {
    isActive_ = false;
    Apply(config_.DisabledProperties);
    activityChanged = true;
  }

  const bool premium = IsEnabled() && !Mute() && config_.PremiumLevelsRange.Contains(SessionValues().GameProgress());
  // Enabling outside the premium range finds no difference here, so the unit keeps the floor it
  // had.
  if (premium != isPremium_) {
    isPremium_ = premium;
    interMainUnit_->SetPriceFloor(premium ? std::optional(config_.PremiumBidFloor) : config_.RegularBidFloor);
    // Only a progress change passes true; enabling, muting and disabling leave a scheduled load
    // waiting.
    if (fastForward && interMainUnit_->Status() == Providers::AdUnitStatus::LoadingScheduled) interMainUnit_->Load();
  }
  // The new ranges may let units load that could not.
  if (activityChanged) Controller().SyncConditions();
}

void PremiumEarlyInterstitialsPlugin::DisableEffect(const PremiumEarlyInterstitialsConfig& oldConfig) {
  if (!interMainUnit_) return;
  const bool wasActive = isActive_;
  if (isActive_) {
    Apply(oldConfig.DisabledProperties);
    isActive_ = false;
  }
  if (isPremium_) {
    interMainUnit_->SetPriceFloor(oldConfig.RegularBidFloor);
    isPremium_ = false;
  }
  if (wasActive) Controller().SyncConditions();
}

// The controller reads the ranges from the settings object itself at its next decision.
void PremiumEarlyInterstitialsPlugin::Apply(const UnitProperties& properties) {
  if (!interMainUnit_->Settings()) return;
  interMainUnit_->Settings()->ProgressToLoad = properties.ProgressToLoad;
  interMainUnit_->Settings()->ProgressToShow = properties.ProgressToShow;
}

}  // namespace BW::Ads::PremiumEarlyInterstitials
