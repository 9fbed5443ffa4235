#pragma once
// Builds the ad units and their loading machinery for the ads controller: one unit per configured
// settings record in the registry, the loader of the configured strategy, the loading observer, the
// postbid floors and the selection, and the relays of every unit event to them in the controller's
// order (a fill and a load failure: postbid floors, loader, observer; a show: postbid counting,
// loader; a show failure: loader, observer). The controller owns the result and answers the
// IAdsController questions the parts ask.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdUnits.h"
#include "ads/AdsSettingsAsset.h"
#include "ads/ApplovinAdsProvider.h"
#include "ads/AdsLoadingObserver.h"
#include "ads/MultiUnitSelection.h"
#include "ads/ParallelAdsLoader.h"
#include "ads/PostbidController.h"

namespace BW::Ads {

struct AdUnitsInstallation {
  std::unique_ptr<Loader::IAdsLoader> loader;
  std::unique_ptr<Tools::AdsLoadingObserver> observer;
  std::unique_ptr<PostbidController> postbid;
  std::unique_ptr<Tools::MultiUnitSelection> selection;
  engine::ConnectionBag relays;
};

// The stand-ins of the mediation and pre-bid SDKs, driven by their scripts and answering on the
// loop's frames.
struct SimulatedAdNetworks {
  std::shared_ptr<sdk::mediation::SimMediationSdk> mediation;
  std::shared_ptr<sdk::prebid::SimPrebidSdk> prebid;
};

class AdUnitsInstaller {
 public:
  // From `scripts`/mediation.json and `scripts`/prebid.json (assets/sdk); a broken script is named
  // in `errors` and its defaults run.
  static SimulatedAdNetworks CreateSimulatedNetworks(engine::FrameLoop& loop, const std::filesystem::path& scripts,
                                                     std::vector<std::string>& errors);
  static std::shared_ptr<Providers::ApplovinAdsProvider> CreateProvider(const AdsSettingsAsset& settings,
                                                                        const SimulatedAdNetworks& networks,
                                                                        engine::FrameLoop& loop);
  static std::shared_ptr<Preloader::AmazonAdsPreloaderFactory> CreatePreloaderFactory(const AdsSettingsAsset& settings,
                                                                                      const SimulatedAdNetworks& networks,
                                                                                      engine::FrameLoop& loop);
  // Interstitials, then rewarded, then the banner, as the provider wants them before it starts; a
  // unit without an id is refused with a log line naming its settings.
  static void CreateUnits(Providers::IAdsProvider& provider, const AdsControllerConfig& config, AdUnits& units);
  static std::unique_ptr<Loader::IAdsLoader> CreateLoader(IAdsController& controller);
  // Everything after the units exist; the postbid floors get their default floors at once.
  static AdUnitsInstallation Install(IAdsController& controller, IAdsSessionValues& sessionValues);
};

}  // namespace BW::Ads
