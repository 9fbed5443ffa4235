#pragma once
// Keeps the crash reporter's "ad_unit", "ad_network" and "ad_mediation" keys naming the ad on
// screen while a show step runs, and empties them when the show ends, so a crash inside an ad's
// SDK can be told apart from one in the game. The game makes none; it works until disposed.

#include <optional>

#include "ads/IAdsController.h"
#include "engine/core/Signal.h"
#include "sdk/crash/CrashReporter.h"

namespace BW::Ads {

class AdsCrashlyticsReporter {
 public:
  AdsCrashlyticsReporter(IAdsController& controller, sdk::crash::ICrashReporter& crashReporter);
  AdsCrashlyticsReporter(const AdsCrashlyticsReporter&) = delete;
  AdsCrashlyticsReporter& operator=(const AdsCrashlyticsReporter&) = delete;
  void Dispose() { connections_.Clear(); }

 private:
  void SetCrashlyticsCustomKeys(const std::optional<AdDetails>& details);
  void OnStepStarted(const Providers::IAdUnit* unit);

  sdk::crash::ICrashReporter& crashReporter_;
  engine::ConnectionBag connections_;
};

}  // namespace BW::Ads
