#pragma once
// Stand-ins for the services whose areas are not built yet. Each says once that it is not built
// and answers "nothing there": the league off, no ads, no rate-us prompt. The composition root
// binds them one line each; a real service replaces its line.

#include <memory>
#include <string>

#include "ads/IAdsService.h"
#include "engine/core/Log.h"

namespace app {

// Logs "<interface> is not built yet" the first time the stand-in is used.
class NotBuiltYet {
 protected:
  explicit NotBuiltYet(const char* name) : name_(name) {}
  void Say() const {
    if (said_) return;
    said_ = true;
    engine::LogInfo(std::string(name_) + " is not built yet");
  }

 private:
  const char* name_;
  mutable bool said_ = false;
};

class NullAdsService final : public BW::Ads::IAdsService, NotBuiltYet {
 public:
  NullAdsService() : NotBuiltYet("IAdsService") {}
  void Init() override { Say(); }
  engine::Task<BW::Ads::AdCallbackResult> ShowInterstitial(std::string) override { co_return NoAd(); }
  engine::Task<BW::Ads::AdCallbackResult> ShowRewardedVideo(std::string) override { co_return NoAd(); }
  BW::Utilities::CompositeBool& BannerVisibility() override { return banner_; }
  float GetBannerHeight() override { return 0; }

 private:
  BW::Ads::AdCallbackResult NoAd() const {
    Say();
    BW::Ads::AdCallbackResult result;
    result.Success = false;
    return result;
  }
  BW::Utilities::CompositeBool banner_;
};

}  // namespace app
