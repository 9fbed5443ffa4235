#pragma once
// Test double of the ads service: every show waits until the test finishes it with a result, so a
// test decides when and how an ad ends. Records the placements asked for.

#include <string>
#include <vector>

#include "ads/IAdsService.h"

namespace BW::Ads {

class FakeAdsService final : public IAdsService {
 public:
  struct Request {
    std::string placement;
    bool rewarded = false;
    engine::TaskCompletionSource<AdCallbackResult> result;
  };

  std::vector<Request> Requests;

  void Init() override {}
  engine::Task<AdCallbackResult> ShowInterstitial(std::string placement) override {
    Requests.push_back({std::move(placement), false, {}});
    return Requests.back().result.Task();
  }
  engine::Task<AdCallbackResult> ShowRewardedVideo(std::string placement) override {
    Requests.push_back({std::move(placement), true, {}});
    return Requests.back().result.Task();
  }
  Utilities::CompositeBool& BannerVisibility() override { return banner_; }
  float GetBannerHeight() override { return 50.0f; }

  // Ends the oldest unfinished show with the result.
  void Finish(AdCallbackResult result) {
    for (auto& request : Requests) {
      if (!request.result.IsCompleted()) {
        request.result.TrySetResult(result);
        return;
      }
    }
  }

 private:
  Utilities::CompositeBool banner_;
};

}  // namespace BW::Ads
