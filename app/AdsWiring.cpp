#include "AdsWiring.h"

#include "ads/AdsBannerPanel.h"
#include "ads/NetworkAdSdk.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "screen/field/GameCamera.h"
#include "sdk/mediation/SimAdOverlay.h"

namespace app {

namespace {

using BW::Ads::SimulatedAdNetworks;

// Above the game's UI, its popups and the boot's overlays.
constexpr int kAdsSortingOrder = 1000;

// Moves the field up by the banner's band while a banner shows, and back when it goes.
class BannerClearance : public engine::Component {
 public:
  BannerClearance(BW::Screen::GameCamera& camera, engine::Canvas& canvas,
                  std::function<bool()> shown, std::function<float()> band)
      : camera_(camera.GetRef<BW::Screen::GameCamera>()),
        canvas_(&canvas),
        shown_(std::move(shown)),
        band_(std::move(band)) {}

 protected:
  void LateUpdate(const engine::FrameTime&) override {
    BW::Screen::GameCamera* camera = camera_.Get();
    const engine::Canvas* canvas = canvas_.Get();
    if (!camera || !canvas) return;
    const float height = canvas->GetRectTransform().Size().y;
    const float extra = shown_ && shown_() && height > 0 ? band_() / height : 0.0f;
    if (extra == applied_) return;
    applied_ = extra;
    camera->SetBottomInset(extra);
  }

 private:
  engine::Ref<BW::Screen::GameCamera> camera_;
  engine::Ref<engine::Canvas> canvas_;
  std::function<bool()> shown_;
  std::function<float()> band_;
  float applied_ = 0;
};

}  // namespace

SimulatedAdNetworks InstallAdNetworks(engine::Container& project, const GamePlatform& platform) {
  std::vector<std::string> errors;
  const auto scripts = platform.assets / "sdk";
  SimulatedAdNetworks networks;
  networks.mediation = std::make_shared<sdk::mediation::SimMediationSdk>(sdk::mediation::MediationScript::FromFile(
      platform.adsScript.empty() ? scripts / "mediation.json" : platform.adsScript, errors));
  networks.prebid =
      std::make_shared<sdk::prebid::SimPrebidSdk>(sdk::prebid::PrebidScript::FromFile(scripts / "prebid.json", errors));
  for (const auto& error : errors) engine::LogError(error);
  if (platform.loop) {
    networks.mediation->Attach(*platform.loop);
    networks.prebid->Attach(*platform.loop);
  }
  networks.mediation->SetWatchedByPlayer(platform.window);
  project.Bind<sdk::mediation::SimMediationSdk>().FromInstance(networks.mediation);
  project.Bind<sdk::prebid::SimPrebidSdk>().FromInstance(networks.prebid);
  project.Bind<BW::Ads::IAdSdk>().FromInstance(std::static_pointer_cast<BW::Ads::IAdSdk>(
      std::make_shared<BW::Ads::NetworkAdSdk>(networks.mediation, platform.store)));
  return networks;
}

float BannerBand(const SimulatedAdNetworks& networks, const engine::Screen* screen, const engine::Canvas& canvas) {
  const float pixels = BW::Ads::AdsBannerPanel::BannerHeightPixels(networks.mediation->GetAdaptiveBannerHeight(-1),
                                                                   screen ? screen->Dpi() : engine::kFallbackDpi);
  return BW::Ads::AdsBannerPanel::InsetFor(pixels, canvas.ScaleFactor());
}

AdsSceneParts InstallAdsScene(engine::Scene& scene, engine::Container& project, const GamePlatform& platform,
                              BW::Screen::GameCamera& camera, engine::Canvas& gameCanvas,
                              std::function<bool()> bannerShown) {
  SimulatedAdNetworks networks{project.Resolve<sdk::mediation::SimMediationSdk>(),
                               project.Resolve<sdk::prebid::SimPrebidSdk>()};
  const engine::Screen* screen = platform.screen;
  const engine::Ref<engine::Canvas> game(&gameCanvas);
  const auto band = [networks, screen, game] {
    const engine::Canvas* canvas = game.Get();
    return canvas ? BannerBand(networks, screen, *canvas) : 0.0f;
  };
  scene.CreateNode("Banner Clearance").AddComponent<BannerClearance>(camera, gameCanvas, std::move(bannerShown), band);

  AdsSceneParts parts;
  if (!platform.window) return parts;
  engine::Node& node = scene.CreateNode("Ad Network");
  node.AddComponent<engine::CanvasScaler>();
  parts.canvas = &node.AddComponent<engine::Canvas>();
  parts.canvas->sortingOrder = kAdsSortingOrder;
  engine::Node& overlay = scene.CreateNode("Ads", &node);
  auto& rect = overlay.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  // The strip is as tall as the band the game keeps for it.
  overlay.AddComponent<sdk::mediation::SimAdOverlay>(networks.mediation, [networks, screen, canvas = parts.canvas->GetRef<engine::Canvas>()] {
    const engine::Canvas* c = canvas.Get();
    return c ? BannerBand(networks, screen, *c) : 0.0f;
  });
  return parts;
}

}  // namespace app
