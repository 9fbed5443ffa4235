#pragma once
// The app's ads, bound in one place: the simulated mediation and pre-bid networks for the whole run,
// the ad SDK the boot sets, and in the gameplay scene the network's own ads drawn above the game
// (in a window) with the field kept clear of a shown banner.

#include <functional>
#include <memory>

#include "GameRoot.h"
#include "ads/AdUnitsInstaller.h"
#include "engine/di/Container.h"
#include "engine/scene/Scene.h"

namespace engine {
class Canvas;
class DebugOptions;
class Node;
}
namespace BW::Ads {
class AdsController;
class InterstitialReturnFromBackground;
}
namespace BW::Screen {
class GameCamera;
}

namespace app {

// The networks on the platform's loop, the mediation one from `platform.adsScript` (else
// assets/sdk/mediation.json); bound in `project` as themselves, with the boot's IAdSdk over them.
BW::Ads::SimulatedAdNetworks InstallAdNetworks(engine::Container& project, const GamePlatform& platform);

// What the ads keep for the whole run.
struct AdsRuntime {
  // The networks drop what they still hold, which holds them in turn.
  ~AdsRuntime();
  BW::Ads::SimulatedAdNetworks networks;
  std::shared_ptr<BW::Ads::AdsController> controller;
  std::shared_ptr<BW::Ads::InterstitialReturnFromBackground> returnFromBackground;
  engine::ScopedConnection ticker;
  engine::ScopedConnection bannerLoaded;
  bool bannerHasAd = false;
  // The banner is on screen: the controller lets it show and the network has filled it.
  bool BannerShown() const;
};

// The placement of the interstitial asked for when the app comes back from the background.
inline constexpr const char* kReturnFromBackgroundPlacement = "return_from_background";

// Binds in `project`, in this order: AdsValues; IAdsController, the controller over the networks
// with the game's show conditions, made at first use (the boot's), then started and ticked on the
// platform's loop, with the interstitial on return from the background; the boot's AdsConfigSettings
// from assets/settings/ads_settings.json. The runtime gets the controller when it is made.
std::shared_ptr<AdsRuntime> InstallAdsController(engine::Container& project, const GamePlatform& platform,
                                                 BW::Ads::SimulatedAdNetworks networks);

// In the gameplay scene's container, in this order: the game's ads service (IAdsService) over the
// project's controller, session values and mediation network, then its analytics and its popups,
// each as itself.
void InstallAdsService(engine::Container& gameplay);
// Once the container is initialised: `screens` (the UI's screens node) ends above the banner's band.
void AddBannerPanel(engine::Node& screens, engine::Container& gameplay, const GamePlatform& platform);

// The F1 panel's "Ads" page: the controller's state, each unit's, the banner, and a line for the
// controller's hand-testing console. This page is the console's only door: no deep link or remote
// value is ever routed to it.
void AddAdsDebugPage(engine::DebugOptions& panel, const std::shared_ptr<AdsRuntime>& runtime);

struct AdsSceneParts {
  engine::Canvas* canvas = nullptr;  // the ads' own canvas, above the game's UI; null headless
};

// In a window: the canvas the network draws its ads on. Always: while a banner shows the field moves
// up by the banner's band, and back down when it goes; while the ads are busy (an ad on screen, a
// rewarded one loading) `gameplayInput` is off, so no move reaches the level under an ad.
AdsSceneParts InstallAdsScene(engine::Scene& scene, const std::shared_ptr<AdsRuntime>& runtime,
                              const GamePlatform& platform, BW::Screen::GameCamera& camera, engine::Canvas& gameCanvas,
                              engine::Component& gameplayInput);

// The banner's band in units of `canvas`: the network's adaptive height at the screen's density.
float BannerBand(const BW::Ads::SimulatedAdNetworks& networks, const engine::Screen* screen, const engine::Canvas& canvas);

}  // namespace app
