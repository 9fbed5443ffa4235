/*
 * Turns a pause followed by a focus gain into one interstitial request. Both handlers share one
 * flag, which a pause sets and the next focus gain uses up.
 */
#include "ads/InterstitialReturnFromBackground.h"

#include "ads/IAdsController.h"
#include "engine/app/AppLifecycle.h"

namespace BW::Ads {

InterstitialReturnFromBackground::InterstitialReturnFromBackground(std::shared_ptr<IAdsController> controller,
                                                                   std::string placement,
                                                                   engine::AppLifecycle* lifecycle)
    : controller_(std::move(controller)), placement_(std::move(placement)) {
  // Without a lifecycle the owner must call the two handlers itself.
  if (!lifecycle) return;
  connections_ += lifecycle->PauseChanged.Connect([this](bool paused) { OnApplicationPause(paused); });
  connections_ += lifecycle->FocusChanged.Connect([this](bool focus) { OnApplicationFocus(focus); });
}

void InterstitialReturnFromBackground::OnApplicationPause(bool paused) {
  // Unpausing keeps the flag, since focus may return only afterwards.
  if (paused) wasPaused_ = true;
}

void InterstitialReturnFromBackground::OnApplicationFocus(bool focus) {
  if (!focus || !wasPaused_) return;
  // Cleared so that another focus gain without a new pause asks for nothing.
  wasPaused_ = false;
  // Nobody waits for this one's result.
  controller_->ShowInterstitial(placement_, [](const AdCallbackResult&) {});
}

}  // namespace BW::Ads
