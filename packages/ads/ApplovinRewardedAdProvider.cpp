/*
 * Adds to the shared fullscreen cycle a queue of callbacks, which a fill answers with success and
 * StopLoading with a timeout, and a reward flag read when the ad closes. A failed load leaves the
 * queue waiting.
 */
#include "ads/ApplovinRewardedAdProvider.h"

#include "ads/AdsDebug.h"

namespace BW::Ads {

std::shared_ptr<ApplovinRewardedAdProvider> ApplovinRewardedAdProvider::Create(
    const Config::AdUnitSettingsPtr& settings, std::shared_ptr<const IApplovinAdsSettings> adsSettings,
    std::shared_ptr<sdk::mediation::SimMediationSdk> sdk, engine::FrameLoop& loop) {
  Tools::AdsDebug::Log("Creating Applovin rewarded ad provider for " + (settings ? settings->AndroidId : std::string()));
  std::shared_ptr<ApplovinRewardedAdProvider> unit(new ApplovinRewardedAdProvider(
      settings, std::move(adsSettings), std::move(sdk), loop, sdk::mediation::Family::Rewarded));
  unit->Subscribe();
  return unit;
}

void ApplovinRewardedAdProvider::Load(LoadCallback callback) {
  // Callers during a load share it. On a filled unit the callback waits for a later fill.
  if (callback) cachedLoadCallbacks_.push_back(std::move(callback));
  Load();
}

void ApplovinRewardedAdProvider::StopLoading() {
  // The queue is emptied first, so a callback that asks for another load joins a new queue and
  // does not disturb this loop.
  auto waiting = std::exchange(cachedLoadCallbacks_, {});
  for (auto& callback : waiting) callback(AdCallbackResult::FromFailure(AdFailure::Timeout()));
}

void ApplovinRewardedAdProvider::OnFilled() {
  auto waiting = std::exchange(cachedLoadCallbacks_, {});
  for (auto& callback : waiting) callback(AdCallbackResult::Completed());
}

void ApplovinRewardedAdProvider::OnReward(const sdk::mediation::Reward& reward) {
  Tools::AdsDebug::Log("rewarded ad received reward, " + reward.ToString());
  isRewarded_ = true;
}

}  // namespace BW::Ads
