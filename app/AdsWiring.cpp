/*
 * Wires the ads in stages that share one AdsRuntime. InstallAdNetworks makes the simulated
 * networks, and InstallAdsController takes them and binds a factory that builds and starts the
 * controller the first time the container is asked for it. Until then runtime->controller is null,
 * so code here that reads it checks it first. The gameplay container then gets the ads service
 * over that controller, and InstallAdsScene adds the components that move the field and hold the
 * input, plus the overlay when there is a window.
 */
#include "AdsWiring.h"

#include <stdexcept>

#include "ads/AdsAnalytics.h"
#include "ads/AdsBannerPanel.h"
#include "ads/AdsController.h"
#include "ads/AdsService.h"
#include "ads/AdsSettingsAsset.h"
#include "ads/AdsValues.h"
#include "ads/GameAdPopupsController.h"
#include "ads/GameAdsConditions.h"
#include "ads/InterstitialReturnFromBackground.h"
#include "ads/NetworkAdSdk.h"
#include "analytics/IAnalyticsService.h"
#include "boot/AdsConfigSettings.h"
#include "core/SystemInfo.h"
#include "gameplay/ILevelDataAdapter.h"
#include "gameplay/IUserProgressService.h"
#include "remote/IRemoteConfigService.h"
#include "screen/feedback/IVibrationService.h"
#include "ui/IUiController.h"
#include "engine/core/Log.h"
#include "engine/debug/DebugOptions.h"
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
  // The camera and canvas are held as Refs and looked up again each frame, so the component copes
  // with either one going before it does. `band` must be callable whenever `shown` can return
  // true.
  BannerClearance(BW::Screen::GameCamera& camera, engine::Canvas& canvas,
                  std::function<bool()> shown, std::function<float()> band)
      : camera_(camera.GetRef<BW::Screen::GameCamera>()),
        canvas_(&canvas),
        shown_(std::move(shown)),
        band_(std::move(band)) {}

 protected:
  // Turns the band from canvas units into a share of the canvas height, which is what the camera
  // is given: a band of 192 on a canvas 1920 high gives 0.1.
  void LateUpdate(const engine::FrameTime&) override {
    BW::Screen::GameCamera* camera = camera_.Get();
    const engine::Canvas* canvas = canvas_.Get();
    if (!camera || !canvas) return;
    const float height = canvas->GetRectTransform().Size().y;
    // A canvas of zero height counts as no banner, which avoids a division by zero. The band is
    // measured only while a banner shows.
    const float extra = shown_ && shown_() && height > 0 ? band_() / height : 0.0f;
    // The camera is told only of changes. A resize while the banner shows changes the share and so
    // gets through, and since applied_ starts at 0 the inset is left alone until the first banner.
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

// While an ad covers the game (or a rewarded one is on its way) the player's keys and swipes do not
// reach the level under it.
class InputHoldDuringAds : public engine::Component {
 public:
  // Shares ownership of the runtime, so reading runtime_->controller stays valid for as long as
  // this component lives, but merely refers to the input component.
  InputHoldDuringAds(std::shared_ptr<AdsRuntime> runtime, engine::Component& input)
      : runtime_(std::move(runtime)), input_(input.GetRef<engine::Component>()) {}

 protected:
  void Update(const engine::FrameTime&) override {
    engine::Component* input = input_.Get();
    // The controller appears when the container first builds it; before that the input is left as
    // it is.
    if (!input || !runtime_->controller) return;
    const bool busy = runtime_->controller->IsAdsBusy();
    // Acts on the change alone: SetEnabled is called once when the ads become busy and once when
    // they are done, not every frame.
    if (busy == held_) return;
    held_ = busy;
    input->SetEnabled(!busy);
  }

 private:
  std::shared_ptr<AdsRuntime> runtime_;
  engine::Ref<engine::Component> input_;
  bool held_ = false;
};

// Lets a closure stand in for the provider factory interface; each CreateProvider call runs the
// closure again.
class ProviderFactory final : public BW::Ads::Providers::IAdsProviderFactory {
 public:
  explicit ProviderFactory(std::function<std::shared_ptr<BW::Ads::Providers::IAdsProvider>()> make) : make_(std::move(make)) {}
  std::shared_ptr<BW::Ads::Providers::IAdsProvider> CreateProvider() override { return make_(); }

 private:
  std::function<std::shared_ptr<BW::Ads::Providers::IAdsProvider>()> make_;
};

}  // namespace

// Reads the settings now, but leaves the controller to its factory, so the services that factory
// resolves need to be bound only by the time of first use. platform.loop must be set, and must
// outlive the factories, which hold it by reference.
std::shared_ptr<AdsRuntime> InstallAdsController(engine::Container& project, const GamePlatform& platform,
                                                 SimulatedAdNetworks networks) {
  using namespace BW::Ads;
  auto runtime = std::make_shared<AdsRuntime>();
  runtime->networks = networks;
  engine::FrameLoop& loop = *platform.loop;
  std::vector<std::string> errors;
  auto settings = std::make_shared<AdsSettingsAsset>(
      AdsSettingsAsset::FromFile(platform.assets / "settings" / "ads_settings.json", errors));
  // Errors in the settings file are logged and the run goes on with what FromFile returned.
  for (const auto& error : errors) engine::LogError(error);
  settings->applovin->ResetPlatformDefaultValues();

  // The session values and the controller are made when first asked for (by the boot, or by a
  // scene built without it); the runtime keeps the controller for the scene's parts and the debug page.
  project.Bind<AdsValues>().FromFactory([&loop](engine::Container&) {
    return std::make_shared<AdsValues>([&loop] { return loop.Now(engine::Clock::Unscaled); });
  });
  // The factory stays in the project container, so it gets a weak pointer: the container does not
  // keep the runtime alive, and whoever holds the returned pointer decides how long it lasts.
  const std::weak_ptr<AdsRuntime> weak = runtime;
  project.Bind<IAdsController>().FromFactory([weak, settings, networks, &loop,
                                              lifecycle = platform.lifecycle](engine::Container& c) {
    // A first request after the runtime has gone has nowhere to keep the controller, so it fails
    // loudly here.
    auto runtime = weak.lock();
    if (!runtime) throw std::logic_error("the ads controller is asked for after the app's ads have gone");
    auto values = c.Resolve<AdsValues>();
    auto conditions = std::make_shared<AdsConditions>(c.Resolve<BW::Remote::IRemoteConfigService>(),
                                                      c.Resolve<BW::Gameplay::IUserProgressService>(), values);
    AdsController::Options options;
    auto system = c.Resolve<BW::Core::ISystemInfo>();
    // The closure shares the system service and asks it again on each call, so the answer follows
    // the connection as it changes.
    options.internetReachable = [system] { return system->HasInternetConnection(); };
    AdsController::SceneParts parts;
    parts.conditions = conditions;
    parts.sessionValues = std::make_shared<AdsSessionValues>(AdsClocks::Of(loop));
    // The closure shares the settings asset and holds its own copy of the networks, so a provider
    // can still be made after this factory has returned.
    parts.providerFactory = std::make_shared<ProviderFactory>([settings, networks, &loop] {
      return std::static_pointer_cast<Providers::IAdsProvider>(AdUnitsInstaller::CreateProvider(*settings, networks, loop));
    });
    parts.preloaderFactory = AdUnitsInstaller::CreatePreloaderFactory(*settings, networks, loop);
    runtime->controller = std::make_shared<AdsController>(AdsClocks::Of(loop), std::move(options), std::move(parts));
    // The controller takes the conditions when it is built and the conditions need the controller,
    // so the link back is made afterwards, and before Start sets the controller to work.
    conditions->SetController(*runtime->controller);
    runtime->controller->Start();
    // The tick holds a plain pointer so that the loop does not own the controller. That is sound
    // because the connection sits in the runtime beside the controller, and ~AdsRuntime drops it
    // first.
    runtime->ticker = loop.AddTicker(engine::FramePhase::Components, [controller = runtime->controller.get()](
                                                                         const engine::FrameTime& time) { controller->Tick(time.deltaTime); });
    // The runtime holds this connection itself, so a plain pointer to it is enough; a shared one
    // would make the runtime keep itself alive.
    runtime->bannerLoaded = runtime->controller->BannerLoaded.Connect([self = runtime.get()] { self->bannerHasAd = true; });
    runtime->returnFromBackground = std::make_shared<InterstitialReturnFromBackground>(
        runtime->controller, kReturnFromBackgroundPlacement, lifecycle);
    return std::static_pointer_cast<IAdsController>(runtime->controller);
  });
  // The boot prepares the controller's settings from the same asset.
  auto boot = std::make_shared<BW::Boot::AdsConfigSettings>();
  // Takes the values as they stand after ResetPlatformDefaultValues, so that call must stay ahead
  // of this line.
  boot->settings = *settings->applovin;
  boot->config = settings->controller;
  boot->interstitialMultiUnits = settings->extraInterstitials;
  boot->rewardedAdMultiUnits = settings->extraRewarded;
  project.Bind<BW::Boot::AdsConfigSettings>().FromInstance(boot);
  return runtime;
}

// The rows hold the runtime weakly, so the panel may outlive it and does not prolong its life.
// Each row asks for its state anew and shows "-" once the runtime has gone. Before the controller
// is made, "Started", "Busy" and "Units" show "-" too, while "Banner shown" says "no".
void AddAdsDebugPage(engine::DebugOptions& panel, const std::shared_ptr<AdsRuntime>& runtime) {
  using namespace BW::Ads;
  const std::weak_ptr<AdsRuntime> weak = runtime;
  const auto on = [](bool value) { return std::string(value ? "yes" : "no"); };
  panel.AddInfo("Ads", "Started", [weak, on] {
    auto r = weak.lock();
    return r && r->controller ? on(r->controller->IsInitialized()) : std::string("-");
  });
  panel.AddInfo("Ads", "Busy", [weak, on] {
    auto r = weak.lock();
    return r && r->controller ? on(r->controller->IsAdsBusy()) : std::string("-");
  });
  panel.AddInfo("Ads", "Banner shown", [weak, on] {
    auto r = weak.lock();
    return r ? on(r->BannerShown()) : std::string("-");
  });
  panel.AddInfo("Ads", "Units", [weak] {
    auto r = weak.lock();
    if (!r || !r->controller) return std::string("-");
    std::string units;
    // Joins id and status, giving "a X, b Y" for units a and b in states X and Y. Null units are
    // passed over, and if nothing is left the row reads "none yet".
    for (const auto& unit : r->controller->Units().AllUnits())
      if (unit) units += (units.empty() ? "" : ", ") + unit->AdUnitId() + " " + Providers::EnumName(unit->Status());
    return units.empty() ? std::string("none yet") : units;
  });
  // The console's answers go to the log.
  auto& command = panel.AddText("Ads", "Console", "help");
  // The text is read when the button is pressed, so the command entry, captured by reference, has
  // to live as long as the button.
  panel.AddButton("Ads", "Run console command", [weak, &command] {
    if (auto r = weak.lock(); r && r->controller) r->controller->Cheat(command.Value());
  });
}

// The body runs before the members are destroyed: the tick stops first, so no frame drives the
// controller over networks that are shutting down. Both networks may be null in a runtime that was
// never given any.
AdsRuntime::~AdsRuntime() {
  ticker = {};
  if (networks.mediation) networks.mediation->Shutdown();
  if (networks.prebid) networks.prebid->Shutdown();
}

// False until the controller exists; the checks stop at the first that fails, so a null controller
// is not touched.
bool AdsRuntime::BannerShown() const { return controller && controller->IsBannerEnabled().Value() && bannerHasAd; }

void InstallAdsService(engine::Container& gameplay) {
  using namespace BW::Ads;
  // The factory runs when the service is asked for, which is why it can resolve AdsAnalytics and
  // GameAdPopupsController although they are bound further down.
  gameplay.Bind<AdsService>().As<IAdsService>().FromFactory([](engine::Container& c) {
    AdsService::Services s;
    s.popups = c.Resolve<GameAdPopupsController>();
    s.vibration = c.Resolve<BW::Screen::IVibrationService>();
    s.controller = c.Resolve<IAdsController>();
    s.analytics = c.Resolve<BW::Analytics::IAnalyticsService>();
    s.adsAnalytics = c.Resolve<AdsAnalytics>();
    s.values = c.Resolve<AdsValues>();
    s.progress = c.Resolve<BW::Gameplay::IUserProgressService>();
    s.remote = c.Resolve<BW::Remote::IRemoteConfigService>();
    // The network is resolved once, with the service, but the height is asked for at every call.
    // The argument is the one BannerBand passes, so the service and the field's clearance start
    // from the same height.
    s.adaptiveBannerHeight = [network = c.Resolve<sdk::mediation::SimMediationSdk>()] {
      return network->GetAdaptiveBannerHeight(-1);
    };
    return std::make_shared<AdsService>(std::move(s));
  });
  gameplay.Bind<AdsAnalytics>();
  gameplay.Bind<GameAdPopupsController>();
}

// Resolving IAdsService here needs the bindings of InstallAdsService. The screen and colour are
// set ahead of Construct so that they are in place when it runs.
void AddBannerPanel(engine::Node& screens, engine::Container& gameplay, const GamePlatform& platform) {
  auto& panel = screens.AddComponent<BW::Ads::AdsBannerPanel>();
  panel.screen = platform.screen;
  panel.backgroundColor = {0.97f, 0.97f, 0.98f, 1};
  panel.Construct(gameplay.Resolve<BW::Ads::IAdsService>());
}

// platform.adsScript replaces the mediation script alone; the pre-bid one is read from the assets
// in either case. Errors of both files are collected and logged together, and the networks are
// made regardless.
SimulatedAdNetworks InstallAdNetworks(engine::Container& project, const GamePlatform& platform) {
  std::vector<std::string> errors;
  const auto scripts = platform.assets / "sdk";
  SimulatedAdNetworks networks;
  networks.mediation = std::make_shared<sdk::mediation::SimMediationSdk>(sdk::mediation::MediationScript::FromFile(
      platform.adsScript.empty() ? scripts / "mediation.json" : platform.adsScript, errors));
  networks.prebid =
      std::make_shared<sdk::prebid::SimPrebidSdk>(sdk::prebid::PrebidScript::FromFile(scripts / "prebid.json", errors));
  for (const auto& error : errors) engine::LogError(error);
  // Without a loop the networks are still made and bound, but not attached to one.
  if (platform.loop) {
    networks.mediation->Attach(*platform.loop);
    networks.prebid->Attach(*platform.loop);
  }
  // InstallAdsScene tests the same platform.window before it creates the overlay, so both follow
  // one condition.
  networks.mediation->SetWatchedByPlayer(platform.window);
  project.Bind<sdk::mediation::SimMediationSdk>().FromInstance(networks.mediation);
  project.Bind<sdk::prebid::SimPrebidSdk>().FromInstance(networks.prebid);
  project.Bind<BW::Ads::IAdSdk>().FromInstance(std::static_pointer_cast<BW::Ads::IAdSdk>(
      std::make_shared<BW::Ads::NetworkAdSdk>(networks.mediation, platform.store)));
  return networks;
}

// Works out the height in pixels from the network's adaptive height and the screen's density, then
// converts it with the canvas's scale factor. Without a screen the fallback density is used. The
// mediation network must be set.
float BannerBand(const SimulatedAdNetworks& networks, const engine::Screen* screen, const engine::Canvas& canvas) {
  const float pixels = BW::Ads::AdsBannerPanel::BannerHeightPixels(networks.mediation->GetAdaptiveBannerHeight(-1),
                                                                   screen ? screen->Dpi() : engine::kFallbackDpi);
  return BW::Ads::AdsBannerPanel::InsetFor(pixels, canvas.ScaleFactor());
}

AdsSceneParts InstallAdsScene(engine::Scene& scene, const std::shared_ptr<AdsRuntime>& runtime,
                              const GamePlatform& platform, BW::Screen::GameCamera& camera, engine::Canvas& gameCanvas,
                              engine::Component& gameplayInput) {
  const SimulatedAdNetworks networks = runtime->networks;
  const engine::Screen* screen = platform.screen;
  // The band closure may be called after the game canvas has gone; it then answers 0.
  const engine::Ref<engine::Canvas> game(&gameCanvas);
  const auto band = [networks, screen, game] {
    const engine::Canvas* canvas = game.Get();
    return canvas ? BannerBand(networks, screen, *canvas) : 0.0f;
  };
  engine::Node& keeper = scene.CreateNode("Ads Clearance");
  // Added before the window check below, because the clearance and the input hold work headless
  // too.
  keeper.AddComponent<BannerClearance>(camera, gameCanvas, [runtime] { return runtime->BannerShown(); }, band);
  keeper.AddComponent<InputHoldDuringAds>(runtime, gameplayInput);

  AdsSceneParts parts;
  if (!platform.window) return parts;
  engine::Node& node = scene.CreateNode("Ad Network");
  node.AddComponent<engine::CanvasScaler>();
  parts.canvas = &node.AddComponent<engine::Canvas>();
  parts.canvas->sortingOrder = kAdsSortingOrder;
  engine::Node& overlay = scene.CreateNode("Ads", &node);
  auto& rect = overlay.AddComponent<engine::RectTransform>();
  // Anchors at the parent's corners with no extra size make the overlay fill the ads' canvas.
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
