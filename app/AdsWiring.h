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
}
namespace BW::Screen {
class GameCamera;
}

namespace app {

// The networks on the platform's loop, the mediation one from `platform.adsScript` (else
// assets/sdk/mediation.json); bound in `project` as themselves, with the boot's IAdSdk over them.
BW::Ads::SimulatedAdNetworks InstallAdNetworks(engine::Container& project, const GamePlatform& platform);

struct AdsSceneParts {
  engine::Canvas* canvas = nullptr;  // the ads' own canvas, above the game's UI; null headless
};

// In a window: the canvas the network draws its ads on. Always: while a banner shows
// (`bannerShown`) the field moves up by the banner's band, and back down when it goes.
AdsSceneParts InstallAdsScene(engine::Scene& scene, engine::Container& project, const GamePlatform& platform,
                              BW::Screen::GameCamera& camera, engine::Canvas& gameCanvas,
                              std::function<bool()> bannerShown);

// The banner's band in units of `canvas`: the network's adaptive height at the screen's density.
float BannerBand(const BW::Ads::SimulatedAdNetworks& networks, const engine::Screen* screen, const engine::Canvas& canvas);

}  // namespace app
