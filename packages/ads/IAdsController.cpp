/*
 * Turns the controller's callback operations into tasks. Each function makes a completion source,
 * hands the controller a callback that completes it, and returns the source's task. They are plain
 * functions rather than coroutines, so the request has already been made when they return.
 */
#include "ads/IAdsController.h"

namespace BW::Ads::IAdsControllerExtensions {

namespace {
// The callback may be copied by the controller; a second answer is ignored by the source.
template <class T>
std::function<void(const T&)> Completing(engine::TaskCompletionSource<T> source) {
  // The lambda owns a copy of the source, which keeps the completion state alive after the calling
  // function has returned; mutable lets it complete that copy.
  return [source](const T& value) mutable { source.TrySetResult(value); };
}
}  // namespace

engine::Task<bool> InitializeAsync(IAdsController& controller, AdsControllerConfig config) {
  engine::TaskCompletionSource<bool> source;
  auto task = source.Task();
  controller.Initialize(std::move(config), Completing(source));
  return task;
}

engine::Task<AdCallbackResult> ShowInterstitialAsync(IAdsController& controller, const std::string& placement) {
  engine::TaskCompletionSource<AdCallbackResult> source;
  auto task = source.Task();
  controller.ShowInterstitial(placement, Completing(source));
  return task;
}

engine::Task<AdCallbackResult> LoadAndShowRewardedAdAsync(IAdsController& controller, const std::string& placement,
                                                          float timeoutSeconds) {
  engine::TaskCompletionSource<AdCallbackResult> source;
  auto task = source.Task();
  controller.LoadAndShowRewardedAd(placement, timeoutSeconds, Completing(source));
  return task;
}

}  // namespace BW::Ads::IAdsControllerExtensions
