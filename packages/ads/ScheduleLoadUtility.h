#pragma once
// Units' delayed load and the awaitable forms of the unit and provider callbacks.

#include <memory>
#include <string>

#include "ads/IAdUnit.h"
#include "engine/async/Task.h"

namespace BW::Ads::Tools {

// Only from Empty: a zero or negative delay loads now; otherwise the status becomes
// LoadingScheduled and the unit loads once `seconds` of real time have passed, on the frame loop.
// The wait cannot be cancelled; a unit gone by then is not loaded.
void ScheduleLoadImpl(const std::shared_ptr<Providers::IAdUnit>& unit, Providers::AdUnitStatus& status, double seconds);

}  // namespace BW::Ads::Tools

namespace BW::Ads::Providers {

// Each completes with the first result handed to its callback; later ones are ignored.
engine::Task<AdCallbackResult> ShowAsync(std::shared_ptr<IFullscreenAdUnit> unit, std::string placement);
engine::Task<AdCallbackResult> LoadAsync(std::shared_ptr<IRewardedAdUnit> unit);
engine::Task<bool> InitializeAsync(std::shared_ptr<IAdsProvider> provider, const AdsControllerConfig& config);

}  // namespace BW::Ads::Providers

namespace BW::Ads::Preloader {

engine::Task<bool> InitializeAsync(std::shared_ptr<IAdsPreloader> preloader);
engine::Task<> PreloadInterstitialAsync(std::shared_ptr<IAdsPreloader> preloader);
engine::Task<> PreloadRewardedAdAsync(std::shared_ptr<IAdsPreloader> preloader);
engine::Task<> PreloadBannerAsync(std::shared_ptr<IAdsPreloader> preloader);

}  // namespace BW::Ads::Preloader
