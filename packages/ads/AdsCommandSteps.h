#pragma once
// The steps a show command reports when it starts one, under the names the controller's step events
// use; the crash-report keys and the logs read them.

#include "ads/DoubleInterstitialCommand.h"
#include "ads/InterstitialCommand.h"
#include "ads/RewardedCommand.h"

namespace BW::Ads {

using InterstitialCommandStep = InterstitialCommand::Step;
using DoubleInterstitialCommandStep = DoubleInterstitialCommand::Step;
using RewardedCommandStep = RewardedCommand::Step;

}  // namespace BW::Ads
