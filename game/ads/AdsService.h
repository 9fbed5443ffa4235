#pragma once
// The game's one door to ads (one per game scene). It forwards shows to the ads controller,
// remembers when each placement last showed an ad, tells the player while a rewarded video loads
// and when one failed, stops haptics before an ad covers the screen, and keeps the controller's
// session number and game progress up to date. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "ads/IAdsService.h"
#include "engine/core/Signal.h"

namespace BW::Analytics {
class IAnalyticsService;
}
namespace BW::Gameplay {
class IUserProgressService;
}
namespace BW::Remote {
class IRemoteConfigService;
}
namespace BW::Screen {
class IVibrationService;
}

namespace BW::Ads {

class AdsAnalytics;
class AdsValues;
class GameAdPopupsController;
class IAdsController;
class IAdsPlugin;

class AdsService final : public IAdsService {
 public:
  // The load limit of every rewarded request, in seconds.
  static constexpr float REWARDED_LOAD_TIMEOUT = 10;

  struct Services {
    std::shared_ptr<GameAdPopupsController> popups;
    std::shared_ptr<Screen::IVibrationService> vibration;
    std::shared_ptr<IAdsController> controller;
    std::shared_ptr<AdsAnalytics> adsAnalytics;
    std::shared_ptr<Analytics::IAnalyticsService> analytics;
    std::shared_ptr<AdsValues> values;
    std::shared_ptr<Gameplay::IUserProgressService> progress;
    std::shared_ptr<Remote::IRemoteConfigService> remote;
    // The mediation network's adaptive banner height in density-independent units.
    std::function<float()> adaptiveBannerHeight;
  };

  explicit AdsService(Services services);

  // Once, when the game scene starts; a second call changes nothing.
  void Init() override;
  engine::Task<AdCallbackResult> ShowInterstitial(std::string placement) override;
  engine::Task<AdCallbackResult> ShowRewardedVideo(std::string placement) override;
  Utilities::CompositeBool& BannerVisibility() override;
  float GetBannerHeight() override;

 private:
  void ApplyOverrides();
  static void ShowRewardedPopups(GameAdPopupsController& popups, const AdCallbackResult& result);

  Services s_;
  std::shared_ptr<IAdsPlugin> firstSessionPlugin_;
  bool initialized_ = false;
  engine::ConnectionBag connections_;
};

}  // namespace BW::Ads
