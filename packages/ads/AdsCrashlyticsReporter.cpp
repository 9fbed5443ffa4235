/*
 * Mirrors the ad unit of the current show step into three custom keys of the crash reporter. Step
 * events of both formats lead to OnStepStarted, the shown and failed events to a clear, and both
 * paths end in SetCrashlyticsCustomKeys.
 */
#include "ads/AdsCrashlyticsReporter.h"

namespace BW::Ads {

AdsCrashlyticsReporter::AdsCrashlyticsReporter(IAdsController& controller, sdk::crash::ICrashReporter& crashReporter)
    : crashReporter_(crashReporter) {
  // Accepts arguments of any number and type because the shown and failed events carry different
  // ones.
  const auto clear = [this](auto&&...) { SetCrashlyticsCustomKeys(std::nullopt); };
  connections_ += controller.InterstitialStepStarted.Connect(
      [this](InterstitialCommandStep, Providers::IAdUnit* unit) { OnStepStarted(unit); });
  connections_ += controller.InterstitialDidShow.Connect(clear);
  connections_ += controller.InterstitialDidFail.Connect(clear);
  connections_ += controller.RewardedStepStarted.Connect(
      [this](RewardedCommandStep, Providers::IAdUnit* unit) { OnStepStarted(unit); });
  connections_ += controller.RewardedDidShow.Connect(clear);
  connections_ += controller.RewardedDidFail.Connect(clear);
}

void AdsCrashlyticsReporter::OnStepStarted(const Providers::IAdUnit* unit) {
  // A step that carries no unit empties the keys, so they don't go on naming the ad of the step
  // before.
  SetCrashlyticsCustomKeys(unit ? unit->LoadedAdDetails() : std::nullopt);
}

void AdsCrashlyticsReporter::SetCrashlyticsCustomKeys(const std::optional<AdDetails>& details) {
  crashReporter_.SetCustomKey("ad_unit", details ? details->AdUnit : "");
  crashReporter_.SetCustomKey("ad_network", details ? details->Network : "");
  crashReporter_.SetCustomKey("ad_mediation", details ? details->Mediation : "");
}

}  // namespace BW::Ads
