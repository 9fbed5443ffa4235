#include "GameRoot.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "AdsWiring.h"
#include "AnalyticsAdapters.h"
#include "boot/BootInstaller.h"
#include "boot/EngineBootPlatform.h"
#include "boot/ISplashScreenController.h"
#include "core/AppDirectories.h"
#include "core/AppIdentity.h"
#include "core/PlayerPreferences.h"
#include "core/PrefsSaveService.h"
#include "core/SystemInfo.h"
#include "economy/EconomyInstaller.h"
#include "economy/IKeyDeposit.h"
#include "economy/IPiggyBankService.h"
#include "economy/ISkinSelection.h"
#include "economy/safe/TargetProvider.h"
#include "economy/IWalletService.h"
#include "core/localization/LocalizationSetup.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/random/EngineRandom.h"
#include "engine/render/LightSource.h"
#include "engine/render/MeshBuilder.h"
#include "engine/scene/Injection.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/GameHintsService.h"
#include "gameplay/LevelDataAdapter.h"
#include "gameplay/LevelsConfigList.h"
#include "gameplay/LevelsLoopInitializer.h"
#include "gameplay/LoadLevelService.h"
#include "gameplay/LoopLevelsService.h"
#include "gameplay/ProgressStorage.h"
#include "gameplay/UserProgressService.h"
#include "native/NativeUtilities.h"
#include "screen/FeelAssets.h"
#include "screen/FeelInstaller.h"
#include "screen/field/BallParticles.h"
#include "screen/field/FieldMeshes.h"
#include "screen/field/GameCamera.h"
#include "screen/field/GameResourcesCatalogue.h"
#include "screen/gamescreen/DefaultWorker.h"
#include "screen/gamescreen/GameScreen.h"
#include "screen/gamescreen/GameStart.h"
#include "screen/gamescreen/LevelStarter.h"
#include "screen/input/GameplayControls.h"
#include "screen/sound/SoundService.h"
#include "screen/theme/ThemeData.h"
#include "screen/theme/ThemeLoader.h"
#include "screen/theme/ThemeManager.h"
#include "screen/tiles/FieldSolverSteps.h"
#include "screen/tiles/IWorldScreenProjection.h"
#include "screen/tiles/TileViewFactory.h"
#include "screen/vfx/VfxFactory.h"
#include "servicemenu/AnalyticsDebugPage.h"
#include "servicemenu/DebugSignals.h"
#include "servicemenu/DebugSignalsReceiver.h"
#include "servicemenu/GameplayDebugPage.h"
#include "servicemenu/ServiceMenuActions.h"
#include "servicemenu/DebugOptions.h"
#include "servicemenu/EconomyDebugPage.h"
#include "servicemenu/NullServiceMenu.h"
#include "analytics/InputCrashlytics.h"
#include "rating/RatingInstaller.h"
#include "sdk/review/ReviewCard.h"
#include "ui/GamePopupTemplates.h"
#include "ui/UiInstaller.h"
#include "ui/UiSpawnConstants.h"
#include "ui/rateus/RateUsInstaller.h"
#include "utilities/time/RealTimeSource.h"
#include "utilities/EnumUtils.h"

namespace app {

using namespace BW;
using engine::Container;

namespace {

// The field's layers in a theme's materials; the paint keeps the game's own.
class FieldThemeSwitcher final : public Screen::Themeable {
 public:
  explicit FieldThemeSwitcher(Screen::GameField& field) : field_(field.GetRef<Screen::GameField>()) {}
  void ApplyTheme(const Screen::Theme& theme) override {
    Screen::GameField* field = field_.Get();
    if (!field) return;
    const auto& palette = theme.GetMaterialPalette();
    Screen::FieldMaterials materials = field->Materials();
    if (palette.Wall) materials.Walls = palette.Wall;
    if (palette.Floor) {
      // The floor keeps its cell lines, drawn in the theme's grid colour over its floor colour.
      auto floor = std::make_shared<engine::Material>(*palette.Floor);
      const glm::vec4 fill = palette.Floor->color;
      const glm::vec4 grid = palette.Grid ? palette.Grid->color : fill;
      const glm::vec4 line = glm::mix(fill, glm::vec4(glm::vec3(grid), 1), grid.a);
      floor->color = {0.86f, 0.86f, 0.86f, 1};  // the light brings it back up to the theme's colour
      floor->texture = engine::Texture::GridCell(64, 3, line, {glm::vec3(fill), 1}, "FloorGrid");
      floor->textureOffset = {0.5f, 0.5f};
      materials.Floor = std::move(floor);
    }
    if (palette.Background) materials.Background = palette.Background;
    field->ApplyMaterials(std::move(materials));
  }

 private:
  engine::Ref<Screen::GameField> field_;
};

// A landscape window scales the portrait layout by its height, so the HUD keeps its proportions.
class MatchOrientation : public engine::Component {
 public:
  MatchOrientation(engine::CanvasScaler& scaler, const engine::Screen* screen) : scaler_(scaler), screen_(screen) {}

 protected:
  void Update(const engine::FrameTime&) override {
    if (screen_) scaler_.matchWidthOrHeight = screen_->Width() > screen_->Height() ? 1.0f : 0.0f;
  }

 private:
  engine::CanvasScaler& scaler_;
  const engine::Screen* screen_;
};

}  // namespace

// What the gameplay scene keeps for its life: the look of the field, the camera and the views'
// shared meshes, and the player's keys and notices.
struct GameRoot::SceneState {
  engine::Scene* scene = nullptr;
  std::shared_ptr<ServiceMenu::DebugOptions> options = std::make_shared<ServiceMenu::DebugOptions>();
  std::shared_ptr<Screen::GameSettings> settings;
  std::shared_ptr<Screen::GameStyleModel> style;
  std::shared_ptr<Screen::GameResourcesCatalogue> catalogue;
  std::shared_ptr<Screen::ThemeData> themes;
  Screen::GameCamera* camera = nullptr;
  std::unique_ptr<Screen::CameraProjection> projection;
  std::unique_ptr<Screen::TileViewFactory> tiles;
  std::unique_ptr<Screen::FieldSolverDebug> solverDebug;
  Screen::GameplayControls* controls = nullptr;
  std::shared_ptr<Ui::IUiController> ui;
  std::unique_ptr<Analytics::InputCrashlytics> inputCrash;
  engine::Text* notice = nullptr;
  std::string shownProblem;
  engine::ConnectionBag connections;

  void ApplyScheme(Screen::ColorScheme scheme) {
    auto theme = themes->FirstOfScheme(scheme);
    if (!theme) {
      engine::LogError("No theme of colour scheme " + std::string(Utilities::EnumName(scheme)));
      return;
    }
    if (Screen::ThemeManager::Instance()) Screen::ThemeManager::Instance()->ChangeTheme(theme);
    if (const auto& background = theme->GetMaterialPalette().Background) camera->Camera().SetClearColor(background->color);
  }
};

namespace {

// The level is up once the game start has run: the splash the boot showed goes.
class HideSplashOnStart : public engine::Component {
 public:
  explicit HideSplashOnStart(std::shared_ptr<BW::Boot::ISplashScreenController> splash) : splash_(std::move(splash)) {}

 protected:
  void Start() override {
    if (splash_) splash_->Hide();
  }

 private:
  std::shared_ptr<BW::Boot::ISplashScreenController> splash_;
};

// The boot's platform with the frame rate asked for on the command line instead of the display's.
class FixedFrameRate final : public BW::Boot::IBootPlatform {
 public:
  FixedFrameRate(std::shared_ptr<BW::Boot::IBootPlatform> inner, int fps) : inner_(std::move(inner)), fps_(fps) {}
  std::string LaunchUrl() const override { return inner_->LaunchUrl(); }
  engine::ScopedConnection OnDeepLink(std::function<void(const std::string&)> handler) override {
    return inner_->OnDeepLink(std::move(handler));
  }
  void SetMultiTouchEnabled(bool enabled) override { inner_->SetMultiTouchEnabled(enabled); }
  void SetVSyncCount(int count) override { inner_->SetVSyncCount(count); }
  BW::Boot::RefreshRate CurrentRefreshRate() const override { return inner_->CurrentRefreshRate(); }
  void SetTargetFrameRate(int) override { inner_->SetTargetFrameRate(fps_); }
  void SetTweensCapacity(std::size_t tweens, std::size_t sequences) override { inner_->SetTweensCapacity(tweens, sequences); }
  engine::Task<> LoadDefaultStringTable() override { return inner_->LoadDefaultStringTable(); }
  void RequestAdvertisingId(std::function<void(std::optional<std::string>)> answered) override {
    inner_->RequestAdvertisingId(std::move(answered));
  }

 private:
  std::shared_ptr<BW::Boot::IBootPlatform> inner_;
  int fps_;
};

// R restarts the level, as the restart button does.
class PlayerKeys : public engine::Component {
 public:
  PlayerKeys(GameRoot& root, const engine::Input* input) : root_(root), input_(input) {}

 protected:
  void Update(const engine::FrameTime&) override {
    if (input_ && input_->TypedText().find_first_of("rR") != std::string::npos)
      if (Screen::GameScreen* screen = root_.CurrentGameScreen()) screen->Navigation().OnRestart();
  }

 private:
  GameRoot& root_;
  const engine::Input* input_;
};

void BindDebugPanel(engine::DebugOptions& panel, const std::shared_ptr<ServiceMenu::DebugOptions>& opts,
                    const std::weak_ptr<GameRoot::SceneState>& self, Screen::GameStyleModel& style) {
  // Views of the options the driver, the views and the tiles read at each use, so a change shows at
  // once; the panel may outlive the scene.
  const auto bindFloat = [&](const char* category, const char* name, float min, float max,
                             float (ServiceMenu::DebugOptions::*get)() const, void (ServiceMenu::DebugOptions::*set)(float)) {
    panel.AddFloat(category, name, (*opts.*get)(), min, max)
        .Bind([opts, get] { return (*opts.*get)(); }, [opts, set](const float& v) { (*opts.*set)(v); });
  };
  bindFloat("Ball", "Start speed", 1, 100, &ServiceMenu::DebugOptions::BallStartVelocity,
            &ServiceMenu::DebugOptions::SetBallStartVelocity);
  bindFloat("Ball", "Acceleration", 0, 400, &ServiceMenu::DebugOptions::BallAcceleration,
            &ServiceMenu::DebugOptions::SetBallAcceleration);
  bindFloat("Tiles", "Button time", 0, 10, &ServiceMenu::DebugOptions::ButtonTileActiveTime,
            &ServiceMenu::DebugOptions::SetButtonTileActiveTime);
  panel.AddBool("Ball", "Shine", opts->BallShine())
      .Bind([opts] { return opts->BallShine(); }, [opts](const bool& v) { opts->SetBallShine(v); });
  const auto bindStyle = [&](const char* name, int count, auto get, auto set) {
    using Value = decltype(get(style));
    panel.AddInt("Style", name, static_cast<int>(get(style)), 0, count - 1)
        .Bind(
            [self, get] {
              auto s = self.lock();
              return s ? static_cast<int>(get(*s->style)) : 0;
            },
            [self, set](const int& v) {
              if (auto s = self.lock()) set(*s->style, static_cast<Value>(v));
            });
  };
  bindStyle("Colour scheme", static_cast<int>(Utilities::EnumMembers<Screen::ColorScheme>::Values.size()),
            [](const Screen::GameStyleModel& m) { return m.GetColorScheme(); },
            [](Screen::GameStyleModel& m, Screen::ColorScheme v) { m.SetColorScheme(v); });
  bindStyle("Wall geometry", static_cast<int>(Utilities::EnumMembers<Screen::WallMeshType>::Values.size()),
            [](const Screen::GameStyleModel& m) { return m.WallType(); },
            [](Screen::GameStyleModel& m, Screen::WallMeshType v) { m.SetWallType(v); });
}

}  // namespace

GameRoot::GameRoot(GamePlatform platform) : platform_(std::move(platform)), project_(std::make_shared<Container>()) {
  if (!platform_.loop) platform_.loop = engine::FrameLoop::Current();
  if (platform_.levelsRoot.empty()) platform_.levelsRoot = platform_.assets / "levels";
  if (!platform_.store) platform_.store = std::make_shared<engine::MemoryPreferences>();
  // The remote defaults and source settings are read from this root's assets, whichever the native layer has.
  platform_.remoteConfig.dataDirectory = platform_.dataDirectory;
  platform_.remoteConfig.defaultsFile = (platform_.assets / platform_.remoteConfig.defaultsFile).string();
  platform_.remoteConfig.settingsFile = (platform_.assets / platform_.remoteConfig.settingsFile).string();
  if (!platform_.audio) platform_.audio = engine::AudioSystem::Create(std::make_shared<engine::NullAudioBackend>());
  Core::SetUpLocalization(engine::LocalizationSettings::Shared(), platform_.assets / "localization");
}

GameRoot::~GameRoot() = default;

void GameRoot::BindProject(const BW::Boot::BootInstallOptions* boot) {
  bound_ = true;
  Container& p = *project_;
  // In the project installer's order: the system, the service menu, the state machine, the game
  // data, Firebase, privacy, analytics, ads, feedback, remote values, signals, the splash, the time
  // source and the boot's A/B tests. A scene built without the boot has no state machine, splash or
  // boot popups. The extras of our own platform layer (the engine's objects, the stand-ins for the
  // SDKs) sit just before the first binding that needs them.
  // The system.
  // Under the player's data folder (a run that keeps nothing puts it in the temporary folder).
  p.Bind<Core::AppDirectories>().As<Core::IAppDirectories>().NonLazy().FromFactory(
      [data = platform_.dataDirectory, assets = platform_.assets](Container&) {
        return std::make_shared<Core::AppDirectories>(data, assets);
      });
  p.Bind<Core::SystemInfo>().As<Core::ISystemInfo>().FromFactory([](Container&) {
    return std::make_shared<Core::SystemInfo>(Core::AppIdentity::FromBuild(), Native::NativeUtilities::Instance());
  });
  // The service menu is not built: its panel and initializer are empty, and its handler logs the
  // links it is handed and ignores them.
  p.Bind<ServiceMenu::ServiceMenuActions>();
  p.Bind<ServiceMenu::ServiceMenuInitializer>().AsSelf().As<engine::IInitializable>();
  p.Bind<ServiceMenu::NullServiceMenu>().As<ServiceMenu::IServiceMenu>().NonLazy();
  // The state machine, with the engine objects its states drive.
  if (boot) BW::Boot::BindStateMachine(p, *boot);
  // The game data: the player's settings and store, and progress.
  p.Bind<Core::PlayerPreferences>().As<Core::IPlayerPreferences>().NonLazy().FromFactory([](Container& c) {
    return std::make_shared<Core::PlayerPreferences>(c.Resolve<Core::ISaveService>(),
                                                     Core::DefaultPlayerPreferences::Shipped("desktop"));
  });
  if (platform_.saves) {
    p.Bind<Core::ISaveService>().FromInstance(platform_.saves);
  } else {
    p.Bind<Core::PrefsSaveService>().As<Core::ISaveService>().NonLazy().FromFactory(
        [store = platform_.store](Container&) { return std::make_shared<Core::PrefsSaveService>(store); });
  }
  p.Bind<Gameplay::ProgressStorage>().As<Gameplay::IProgressStorage>().NonLazy();
  p.Bind<Gameplay::UserProgressService>().As<Gameplay::IUserProgressService>().NonLazy();
  // Firebase and privacy, for the boot.
  if (boot) {
    BW::Boot::BindFirebase(p);
    BW::Boot::BindPrivacy(p, *boot);
  }
  // Analytics: the event log in the data folder, the session, the level statistics, attribution;
  // the boot's views of them after.
  Analytics::BindAnalytics(p, {platform_.dataDirectory, platform_.assets / "settings" / "analytics.json", platform_.loop,
                               platform_.lifecycle, platform_.store, nullptr,
                               [&p] { return p.Resolve<Core::ISystemInfo>()->HasInternetConnection(); }, ""});
  p.Bind<AdjustServiceAdapter>().As<Analytics::IAdjustService>();
  p.Bind<SdkUserProperties>().As<Analytics::IAnalyticsUserProperties>().FromFactory(
      [](Container& c) { return std::make_shared<SdkUserProperties>(c.Resolve<Analytics::AnalyticsStack>()->firebase); });
  p.Bind<TrackerEvents>().As<Analytics::IEventTracker>();
  // Ads: the simulated networks and the boot's ad SDK, the session values, the controller the boot
  // starts and its settings; the game's ads service comes with the gameplay scene.
  ads_ = InstallAdsController(p, platform_, InstallAdNetworks(p, platform_));
  // Feel: feedback, haptics, sounds and music.
  p.Bind<engine::IRandom>().FromInstance(std::static_pointer_cast<engine::IRandom>(std::make_shared<engine::EngineRandom>(1)));
  Screen::InstallFeelServices(p, {platform_.audio, std::make_shared<sdk::haptics::HapticController>(), platform_.loop,
                                  platform_.assets, platform_.soundsInBackground});
  // Remote values: the shipped defaults at once, fetched ones when the source answers.
  Remote::InstallRemoteConfig(p, platform_.remoteConfig);
  // Signals between the debug tools and the running scene.
  ServiceMenu::DeclareDebugSignals(p);
  if (boot) BW::Boot::BindSplashScreen(p, *boot);
  p.Bind<Utilities::ITimeSource>().FromFactory([](Container&) { return std::make_shared<Utilities::RealTimeSource>(); });
  if (boot) BW::Boot::BindBootAbTests(p);
}

void GameRoot::StartProject() {
  project_->Initialize();
  initialized_ = true;
  if (platform_.debugPanel) {
    ServiceMenu::AnalyticsDebugPage::Add(*platform_.debugPanel, project_->Resolve<sdk::analytics::EventLog>());
    AddAdsDebugPage(*platform_.debugPanel, ads_);
    ServiceMenu::GameplayDebugPage::Add(*platform_.debugPanel, project_->Resolve<engine::SignalBus>());
  }
  completedConnection_ = Progress().LevelCompleted.Connect([this](Gameplay::LevelCategory) { ++completed_; });
}

engine::Container& GameRoot::Project() {
  if (!bound_) BindProject(nullptr);
  return *project_;
}

Gameplay::IUserProgressService& GameRoot::Progress() { return *Project().Resolve<Gameplay::IUserProgressService>(); }

const Analytics::AnalyticsStack& GameRoot::Analytics() const {
  if (!bound_) throw std::logic_error("GameRoot::Analytics: the project container is not bound yet");
  return *project_->Resolve<Analytics::AnalyticsStack>();
}

void GameRoot::Boot(const BootPlatform& boot) {
  if (bound_) throw std::logic_error("GameRoot::Boot: the project container is already in use");
  auto templates = std::make_shared<engine::TemplateRegistry>();
  Ui::RegisterUiTemplates(*templates);
  BW::Boot::RegisterBootTemplates(*templates);
  engine::SceneLoader& scenes = *boot.scenes;
  scenes.PersistentScene().SetTemplates(templates);
  scenes.PersistentScene().SetInjector(engine::ContainerInjector(project_));
  scenes.SetTemplates(templates);
  scenes.SetInjector(engine::ContainerInjector(project_));
  overlays_ = &scenes.PersistentScene().CreateNode("Overlays");
  auto engineBoot = std::make_shared<BW::Boot::EngineBootPlatform>(*boot.links, *boot.input, *boot.lifecycle, *boot.tweens);
  BW::Boot::BootInstallOptions install;
  install.platform = boot.fps ? std::make_shared<FixedFrameRate>(engineBoot, *boot.fps)
                              : std::static_pointer_cast<BW::Boot::IBootPlatform>(engineBoot);
  install.scenes = &scenes;
  install.urls = boot.urls;
  install.overlayRoot = overlays_;
  install.store = platform_.store;
  BindProject(&install);
  StartProject();
  scenes.Register("Boot", BW::Boot::BuildBootScene);
  scenes.Register("Gameplay", [this](engine::Scene& scene) { BuildGameplayScene(scene); });
  scenes.LoadScene("Boot");
}

void GameRoot::BuildGameplayScene(engine::Scene& scene) {
  // Without the boot (a scene built on its own) the root starts the services the boot would.
  if (!initialized_) {
    if (!bound_) BindProject(nullptr);
    StartProject();
    project_->Resolve<Remote::IRemoteConfigService>()->Initialize().Forget();
  }
  scene_ = std::make_shared<SceneState>();
  SceneState& st = *scene_;
  st.scene = &scene;
  gameplay_ = project_->CreateChild();
  Container& g = *gameplay_;
  const engine::Screen* screen = platform_.screen;
  const int width = screen && screen->Width() > 0 ? screen->Width() : 1080;
  const int height = screen && screen->Height() > 0 ? screen->Height() : 1920;
  if (!scene.Templates()) scene.SetTemplates(std::make_shared<engine::TemplateRegistry>());
  engine::TemplateRegistry& templates = *scene.Templates();
  Screen::RegisterBallParticles(templates);

  // The look: settings, style, wall and paint sets, themes, the camera and its light.
  st.settings = std::make_shared<Screen::GameSettings>(Screen::GameSettings::Load(platform_.assets / "settings" / "game_settings.json"));
  // The style the scene starts with; the container makes the style model from it.
  const auto initialStyle = [settings = st.settings, scheme = platform_.colorScheme, walls = platform_.walls] {
    auto initial = settings->DefaultGameStyleSettings;
    if (scheme) initial.ColorScheme = *scheme;
    if (walls) initial.WallType = *walls;
    return initial;
  };
  const Screen::GameStyleModel::InitSettings initial = initialStyle();
  st.catalogue = Screen::GameResourcesCatalogue::BuildProcedural();
  st.themes = std::make_shared<Screen::ThemeData>(Screen::ThemeData::Load(platform_.assets / "themes" / "themes.json"));
  scene.CreateNode("Theme").AddComponent<Screen::ThemeManager>(st.themes, st.themes->FirstOfScheme(initial.ColorScheme));
  st.camera = &Screen::BuildGameCameraRig(scene, Screen::GameCameraConfig::FromSettings(*st.settings),
                                          project_->Resolve<Remote::IRemoteConfigService>(), width, height);
  // The HUD's bars above and below the field, as screen fractions.
  st.camera->SetUiMargins(0.16f, 0.14f);
  st.camera->SetPerspectiveCamera(initial.PerspectiveCamera);
  engine::Node& lightNode = scene.CreateNode("Directional Light");
  auto& light = lightNode.AddComponent<engine::LightSource>().Light();
  light.color = {1, 0.97f, 0.92f, 1};
  light.ambient = {0.45f, 0.45f, 0.52f, 1};
  lightNode.SetLocalEulerAngles({55, 35, 0});
  st.projection = std::make_unique<Screen::CameraProjection>(*st.camera);
  auto feedback = project_->Resolve<Screen::IFeedbackService>();
  st.tiles = std::make_unique<Screen::TileViewFactory>(Screen::TileViewServices{feedback.get(), st.options, st.projection.get(), -0.99f});
  if (engine::DebugOptions* panel = platform_.debugPanel) st.solverDebug = std::make_unique<Screen::FieldSolverDebug>(*panel);
  st.ApplyScheme(initial.ColorScheme);

  // The UI root with its canvas, and the swipe controls under it.
  Ui::UiRoot ui = Ui::BuildUiRoot(scene);
  if (auto* scaler = ui.mainCanvas->GetNode().GetComponent<engine::CanvasScaler>())
    ui.mainCanvas->GetNode().AddComponent<MatchOrientation>(*scaler, screen);
  engine::Node& noticeNode = scene.CreateNode("Notice", &ui.mainCanvas->GetNode());
  auto& noticeRect = noticeNode.AddComponent<engine::RectTransform>();
  noticeRect.SetAnchors({0.05f, 0.005f}, {0.95f, 0.04f});
  noticeRect.SetSizeDelta({0, 0});
  st.notice = &noticeNode.AddComponent<engine::Text>();
  st.notice->fontSize = 30;
  st.notice->color = {1, 0.85f, 0.8f, 1};
  st.notice->outlineColor = {0.1f, 0.05f, 0.05f, 0.9f};
  st.notice->outlineWidth = 2;
  engine::Node& player = scene.CreateNode("Player");
  st.controls = &player.AddComponent<Screen::GameplayControls>(Screen::GameplayControls::Services{
      platform_.input, screen, [events = platform_.events](glm::vec2 at) { return events && events->IsPointerOverUI(at); }});
  {
    const AdsSceneParts ads = InstallAdsScene(scene, ads_, platform_, *st.camera, *ui.mainCanvas, *st.controls);
    if (ads.canvas)
      if (auto* scaler = ads.canvas->GetNode().GetComponent<engine::CanvasScaler>())
        ads.canvas->GetNode().AddComponent<MatchOrientation>(*scaler, screen);
  }
  engine::Node& fxRoot = scene.CreateNode("FX");
  engine::Node& uiFxRoot = scene.CreateNode("UI FX", &ui.mainCanvas->GetNode());
  uiFxRoot.AddComponent<engine::RectTransform>().SetAnchors({0, 0}, {1, 1});
  auto vfx = std::make_shared<Screen::VfxFactory>(
      fxRoot, uiFxRoot, Screen::ParticleStorage::Load(platform_.assets / Screen::FeelAssets::ParticleStorage), feedback);
  vfx->Start();

  // In the order of the game installer's steps and groups: the service menu's scene pages, ads,
  // effects, the game screen's parts, the UI, debug, the level loops, the game, then the shop and the
  // keys (the economy) and the league, which bring their own bindings. Only LoopLevelsService is eager
  // (and the league's RatingSystem); only ServiceMenuGameActions and ShopMarkersService are
  // initialised by the container.
  g.Bind<ServiceMenu::ServiceMenuGameActions>().As<engine::IInitializable>();
  // Ads: the game's ads service over the controller, its analytics and its popups.
  InstallAdsService(g);
  // Effects.
  g.Bind<Screen::VfxFactory>().As<Screen::IVfxFactory>().FromInstance(vfx);
  // The game screen's parts: the level data adapter and loader, the rate-us prompt with the store's
  // review card, the theme loader (a field skin switches the theme), the settings with the award
  // views, the player's input, the game screen's workers and the level starter.
  auto read = Gameplay::ReadLevelsConfigListFromFolder(platform_.levelsRoot);
  for (const auto& error : read.errors) engine::LogError(error);
  auto levelsList = std::make_shared<Gameplay::LevelsConfigList>(std::move(read.list));
  if (levelsList->LevelsConfigs().empty())
    engine::LogError("No levels could be read from " + (platform_.levelsRoot / "levels_configs.json").string());
  const Gameplay::GameModelServices modelServices{project_->Resolve<engine::IRandom>(), platform_.loop, st.options};
  g.Bind<Gameplay::LevelDataAdapter>().As<Gameplay::ILevelDataAdapter>().FromFactory([modelServices](Container& c) {
    return std::make_shared<Gameplay::LevelDataAdapter>(
        c.Resolve<Gameplay::ILoadLevelService>(), c.Resolve<Gameplay::IUserProgressService>(),
        c.Resolve<Gameplay::LoopLevelsService>(), c.Resolve<Economy::IKeyAvailabilityService>(), modelServices);
  });
  g.Bind<Gameplay::LoadLevelService>().As<Gameplay::ILoadLevelService>().FromFactory([modelServices](Container& c) {
    return std::make_shared<Gameplay::LoadLevelService>(c.TryResolve<Gameplay::ILevelsConfig>(), modelServices,
                                                        c.Resolve<Gameplay::IUserProgressService>());
  });
  auto review = std::make_shared<sdk::review::ReviewManager>(
      sdk::review::LoadScript((platform_.assets / "sdk" / "review.json").string()));
  review->SetPresenter(std::make_shared<sdk::review::ReviewCardPresenter>(ui.popups));
  Ui::RateUs::InstallRateUs(g, review);
  g.Bind<Screen::ThemeLoader>().As<Screen::IThemeLoader>().FromFactory([themes = st.themes](Container& c) {
    return std::make_shared<Screen::ThemeLoader>(themes, c.Resolve<Core::IPlayerPreferences>());
  });
  g.Bind<Screen::GameSettings>().FromInstance(st.settings);
  {
    const std::string named = st.settings->AwardViewSettings;
    const auto file = named.empty() ? platform_.assets / "settings" / "rating_award_views.json" : platform_.assets / named;
    g.Bind<Rating::AwardViewSettings>().FromInstance(std::make_shared<Rating::AwardViewSettings>(Rating::LoadAwardViewSettings(file)));
  }
  Ui::InstallUserInput(g, {platform_.input, platform_.events, platform_.loop});
  g.Bind<Screen::GameScreenWorkerFactory>();
  g.Bind<Screen::LevelStarter>().As<Screen::ILevelStarter>();
  // UI: the spawn service and the controller with the game's popups, the HUD each game screen
  // copies, and where the safe's prizes fly.
  Ui::RegisterUiTemplates(templates);
  Ui::RegisterGamePopupTemplates(templates);
  Ui::InstallUiServices(gameplay_, scene, ui);
  g.Bind<Screen::GameNavigationTemplate>().FromFactory([screen](Container& c) {
    Screen::GameHudServices hud;
    hud.wallets = c.Resolve<Economy::IWalletService>();
    hud.analytics = c.Resolve<Analytics::IAnalyticsService>();
    hud.keyAvailability = c.Resolve<Economy::IKeyAvailabilityService>();
    hud.rating = c.Resolve<Rating::IOrvikRatingService>();
    hud.piggyBank = c.Resolve<Economy::IPiggyBankService>();
    hud.vfx = c.Resolve<Screen::IVfxFactory>();
    hud.feedback = c.Resolve<Screen::IFeedbackService>();
    hud.hints = c.Resolve<Gameplay::GameHintsService>();
    hud.screen = screen;
    const std::weak_ptr<Ui::IUiController> ui = c.Resolve<Ui::IUiController>();
    hud.openSettings = [ui] {
      if (auto controller = ui.lock()) controller->StackScreen("SettingsScreen");
    };
    hud.openShop = [ui] {
      if (auto controller = ui.lock()) controller->ShowPopup("ShopPopup");
    };
    return std::make_shared<Screen::GameNavigationTemplate>(std::move(hud));
  });
  g.Bind<Economy::TargetProvider>();
  // Debug: the receiver of the "Gameplay" page's signals, which the project container's bus carries.
  g.Bind<ServiceMenu::DebugSignalsReceiver>().As<ServiceMenu::IDebugSignalsReceiver>();
  g.BindSignalTo<ServiceMenu::DebugLevelStartSignal, ServiceMenu::IDebugSignalsReceiver>(
      &ServiceMenu::IDebugSignalsReceiver::DebugLevelStart);
  g.BindSignalTo<ServiceMenu::DebugLevelCompleteSignal, ServiceMenu::IDebugSignalsReceiver>(
      &ServiceMenu::IDebugSignalsReceiver::DebugLevelComplete);
  // The level loops.
  g.Bind<Gameplay::LevelsLoopInitializer>();
  g.Bind<Gameplay::LoopLevelsService>().NonLazy();
  // The game: the scene's level spawner and camera, the style (a fresh start-up style at each
  // resolution, and the model made from it), the wall and paint sets, the level order, hints, and
  // what the game screen and the level flow are handed.
  g.Bind<Screen::SceneLevelSpawner>().As<Screen::ILevelSpawner>().FromFactory([&st, &scene](Container& c) {
    Screen::LevelSpawnerServices spawner;
    spawner.tiles = st.tiles.get();
    spawner.solverDebug = st.solverDebug.get();
    spawner.extraBackgroundSize = st.settings->ExtraBackgroundSize;
    spawner.balls = {st.options, c.Resolve<Screen::IBallSkins>().get(), c.Resolve<Screen::IFeedbackService>(),
                     Screen::FieldMeshes::Ball(), nullptr, nullptr, nullptr};
    auto ballMaterial = std::make_shared<engine::Material>();
    ballMaterial->color = {0.96f, 0.3f, 0.45f, 1};
    // A soft glow lying on the floor; the shine flares it to ten times this size.
    auto shineMaterial = std::make_shared<engine::Material>();
    shineMaterial->shader = engine::ShaderKind::Unlit;
    shineMaterial->blend = engine::BlendMode::Additive;
    shineMaterial->texture = engine::Texture::SoftDot(64, "Shine");
    shineMaterial->color = {1, 1, 1, 0.45f};
    spawner.balls.material = ballMaterial;
    spawner.balls.shineMesh = engine::MeshBuilder::Plane({0.16f, 0.16f}, "Shine");
    spawner.balls.shineMaterial = shineMaterial;
    return std::make_shared<Screen::SceneLevelSpawner>(scene, std::move(spawner));
  });
  g.Bind<Screen::GameCamera>().FromInstance(std::shared_ptr<Screen::GameCamera>(std::shared_ptr<void>(), st.camera));
  g.Bind<Screen::GameStyleModel::InitSettings>()
      .FromFactory([initialStyle](Container&) { return std::make_shared<Screen::GameStyleModel::InitSettings>(initialStyle()); })
      .Transient();
  g.Bind<Screen::GameStyleModel>().AsSelf().As<Screen::IGameStyleModel>().FromFactory([](Container& c) {
    return std::make_shared<Screen::GameStyleModel>(*c.Resolve<Screen::GameStyleModel::InitSettings>());
  });
  g.Bind<Screen::GameResourcesCatalogue>().FromInstance(st.catalogue);
  // Chosen once for the scene, after the boot has activated the remote values.
  if (!levelsList->LevelsConfigs().empty()) {
    g.Bind<Gameplay::ILevelsConfig>().FromFactory([levelsList](Container& c) {
      return Gameplay::ChooseLevelsConfig(*levelsList, c.Resolve<Remote::IRemoteConfigService>()->GetRemoteValues().LevelsConfigId(),
                                          *c.Resolve<Core::ISaveService>());
    });
  }
  g.Bind<Gameplay::GameHintsService>();
  g.Bind<Screen::LevelFlowServices>().FromFactory([](Container& c) {
    auto s = std::make_shared<Screen::LevelFlowServices>();
    s->progress = c.Resolve<Gameplay::IUserProgressService>();
    s->analytics = c.Resolve<Analytics::IAnalyticsService>();
    s->rateUs = c.Resolve<Ui::IRateUsService>();
    s->ads = c.Resolve<Ads::IAdsService>();
    s->levelStarter = c.Resolve<Screen::ILevelStarter>();
    s->feedback = c.Resolve<Screen::IFeedbackService>();
    s->vfx = c.Resolve<Screen::IVfxFactory>();
    s->settings = c.Resolve<Screen::GameSettings>();
    s->wallets = c.Resolve<Economy::IWalletService>();
    s->ui = c.Resolve<Ui::IUiController>();
    s->piggyBank = c.Resolve<Economy::IPiggyBankService>();
    s->camera = c.Resolve<Screen::GameCamera>()->GetRef<Screen::GameCamera>();
    s->contentBar = c.Resolve<Economy::IContentBarService>();
    s->shopMarkers = c.Resolve<Economy::IShopMarkersService>();
    s->keyAvailability = c.Resolve<Economy::IKeyAvailabilityService>();
    s->keyDeposit = c.Resolve<Economy::IKeyDeposit>();
    s->remoteConfig = c.Resolve<Remote::IRemoteConfigService>();
    s->rating = c.Resolve<Rating::IOrvikRatingService>();
    return s;
  });
  g.Bind<Screen::GameScreenServices>().FromFactory([this, &st](Container& c) {
    auto s = std::make_shared<Screen::GameScreenServices>();
    s->levelDataAdapter = c.Resolve<Gameplay::ILevelDataAdapter>();
    s->ads = c.Resolve<Ads::IAdsService>();
    s->analytics = c.Resolve<Analytics::IAnalyticsService>();
    s->feedback = c.Resolve<Screen::IFeedbackService>();
    s->style = c.Resolve<Screen::GameStyleModel>();
    s->hints = c.Resolve<Gameplay::GameHintsService>();
    s->settings = c.Resolve<Screen::GameSettings>();
    s->catalogue = c.Resolve<Screen::GameResourcesCatalogue>();
    s->workerFactory = c.Resolve<Screen::GameScreenWorkerFactory>();
    s->camera = c.Resolve<Screen::GameCamera>()->GetRef<Screen::GameCamera>();
    s->controls = st.controls->GetRef<Screen::GameplayControls>();
    s->spawner = c.Resolve<Screen::ILevelSpawner>();
    s->onFieldSpawned = [](Screen::GameField& field) {
      auto& switcher = field.GetNode().AddComponent<FieldThemeSwitcher>(field);
      if (Screen::ThemeManager::ActiveTheme()) Screen::ThemeManager::ApplyTheme(switcher);
    };
    s->loop = platform_.loop;
    s->options = st.options;
    s->navigation = c.Resolve<Screen::GameNavigationTemplate>();
    return s;
  });
  // Shop and keys: the sounds the ball skins name, wallets, offers, skins, the shop, badges, the piggy
  // bank, keys and the safe; the coins reach the analytics.
  g.Bind<Screen::SoundLibrary>().FromFactory(
      [](Container& c) { return std::make_shared<Screen::SoundLibrary>(c.Resolve<Screen::SoundService>()->Library()); });
  Economy::InstallEconomy(g, platform_.assets / "settings", st.settings);
  // League: the week on the real clock; "league" and "rating_place" reach the analytics.
  {
    Rating::RatingInstallArgs league;
    league.settingsDirectory = platform_.assets / "settings";
    league.loop = platform_.loop;
    league.time = std::make_shared<Utilities::RealTimeSource>();
    const std::weak_ptr<Analytics::FirebaseService> firebase = project_->Resolve<Analytics::FirebaseService>();
    league.setUserProperty = [firebase](std::string_view name, std::string_view value) {
      if (auto service = firebase.lock()) service->SetUserProperty(name, value);
    };
    Rating::InstallRating(g, league);
  }
  g.Initialize();
  st.style = g.Resolve<Screen::GameStyleModel>();
  st.connections += st.style->ColorSchemeChanged.Connect([&st] { st.ApplyScheme(st.style->GetColorScheme()); });
  // A scheme asked for by the launch wins over the one the player's field skin brought.
  if (platform_.colorScheme) st.ApplyScheme(st.style->GetColorScheme());
  g.Resolve<Analytics::CoinAnalyticsService>()->Initialize();
  st.ui = g.Resolve<Ui::IUiController>();
  AddBannerPanel(*ui.screens, g, platform_);
  if (platform_.debugPanel) {
    BindDebugPanel(*platform_.debugPanel, st.options, scene_, *st.style);
    ServiceMenu::EconomyDebugPage::Add(*platform_.debugPanel,
                                       {g.TryResolve<Economy::IWalletService>(), g.TryResolve<Economy::IPiggyBankService>(),
                                        g.TryResolve<Economy::IKeyDeposit>(), g.TryResolve<Economy::ISkinSelection>()});
  }
  // What the player touched last goes into crash reports.
  st.inputCrash = std::make_unique<Analytics::InputCrashlytics>(
      project_->Resolve<sdk::analytics::CrashlyticsSdk>(),
      [events = platform_.events]() -> const engine::Node* { return events ? events->CurrentSelected() : nullptr; },
      platform_.loop);

  templates.Register(Ui::UiSpawn::UiSpawnConstants::ScreenPath(Screen::GameScreen::kName),
                     [](engine::Node& root, const engine::InstantiateArgs&) {
                       auto& rect = root.AddComponent<engine::RectTransform>();
                       rect.SetAnchors({0, 0}, {1, 1});
                       rect.SetSizeDelta({0, 0});
                       root.AddComponent<engine::CanvasGroup>();
                       root.AddComponent<Screen::GameScreen>();
                     });
  player.AddComponent<PlayerKeys>(*this, platform_.input);
  // Said once when saving starts to fail, and taken back when it works again: asked at the start
  // and after each saved level.
  const auto showSaveProblem = [this, &st] {
    const std::string problem = platform_.saveProblem ? platform_.saveProblem() : project_->Resolve<Core::ISaveService>()->SaveProblem();
    if (problem == st.shownProblem) return;
    st.shownProblem = problem;
    st.notice->SetText(problem.empty() ? "" : "Progress can't be saved: " + problem);
  };
  showSaveProblem();
  st.connections += Progress().LevelCompleted.Connect([showSaveProblem](Gameplay::LevelCategory) { showSaveProblem(); });
  engine::Node& start = scene.CreateNode("Game Start");
  engine::AddComponentFromContainer<Screen::GameStart>(start, g);
  start.AddComponent<HideSplashOnStart>(g.TryResolve<BW::Boot::ISplashScreenController>());
}

Screen::GameScreen* GameRoot::CurrentGameScreen() const {
  if (!scene_ || !scene_->ui) return nullptr;
  return dynamic_cast<Screen::GameScreen*>(scene_->ui->CurrentScreen());
}

const Screen::LevelObjects* GameRoot::Level() const {
  Screen::GameScreen* screen = CurrentGameScreen();
  return screen ? screen->GameField() : nullptr;
}

int GameRoot::LevelIndex() const {
  Screen::GameScreen* screen = CurrentGameScreen();
  return screen && screen->GameModel() ? screen->GameModel()->LevelIndex() : 0;
}

int GameRoot::LevelCount() const {
  if (!gameplay_) return 0;
  auto levels = gameplay_->TryResolve<Gameplay::ILevelsConfig>();
  return levels ? static_cast<int>(levels->Settings().Levels().size()) : 0;
}

int GameRoot::FloorCells() const {
  Screen::GameScreen* screen = CurrentGameScreen();
  if (!screen || !screen->GameModel()) return 0;
  const auto& cells = screen->GameModel()->State().Cells();
  int floor = 0;
  for (int y = 0; y < cells.Height(); ++y)
    for (int x = 0; x < cells.Width(); ++x) floor += Gameplay::IsFloor(cells.At(x, y)) ? 1 : 0;
  return floor;
}

int GameRoot::PaintedCells() const {
  Screen::GameScreen* screen = CurrentGameScreen();
  return screen && screen->GameModel() ? FloorCells() - screen->GameModel()->State().LeftEmptyCells() : 0;
}

int GameRoot::MovesDone() const {
  Screen::GameScreen* screen = CurrentGameScreen();
  return screen && screen->GameModel() ? screen->GameModel()->State().MovesDone() : 0;
}

const engine::Camera* GameRoot::FieldCamera() const { return scene_ && scene_->camera ? &scene_->camera->Camera() : nullptr; }

std::string GameRoot::Notice() const { return scene_ && scene_->notice ? scene_->notice->GetText() : std::string(); }

}  // namespace app
