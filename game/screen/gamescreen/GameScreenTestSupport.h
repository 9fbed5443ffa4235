/*
 * Assembles the real screen, level services and worker factory in one container and replaces ads,
 * analytics, economy, rating and similar neighbours with doubles. The doubles append text lines to
 * a Journal owned by GameScene, while a few public fields let a test choose their answers or make
 * them fail. GameScene::Bind does the wiring: it wraps the real progress, adapter and level
 * starter, and registers factories for the two service bundles that the screen and the level flow
 * resolve. After that a test calls Start, steps Frames and reads the model, screen or journal.
 * Member order in GameScene is part of the design, because the doubles refer to the journal and
 * the UI scene calls on everything above it.
 */
#pragma once
// A headless gameplay scene around the real game screen and level flow, for their tests: the UI
// core on a stepped loop, the game camera, the shipped settings and levels (or a folder of the
// test's own), and test doubles for the areas around the screen that write what is asked of them
// into one journal, so a test can read the order of calls.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/IAdsService.h"
#include "analytics/IAnalyticsService.h"
#include "core/PrefsSaveService.h"
#include "economy/FakeWalletService.h"
#include "engine/async/Task.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/random/EngineRandom.h"
#include "gameplay/LevelDataAdapter.h"
#include "gameplay/LevelsConfigList.h"
#include "gameplay/LoadLevelService.h"
#include "gameplay/LoopLevelsService.h"
#include "gameplay/LevelsLoopInitializer.h"
#include "gameplay/ProgressStorage.h"
#include "gameplay/UserProgressService.h"
#include "remote/FakeRemoteConfigProvider.h"
#include "screen/ScreenTestSupport.h"
#include "screen/field/GameCamera.h"
#include "screen/gamescreen/DefaultWorker.h"
#include "screen/gamescreen/GameScreen.h"
#include "screen/gamescreen/LevelStarter.h"
#include "screen/tiles/IWorldScreenProjection.h"
#include "screen/tiles/TileViewFactory.h"
#include "screen/vfx/VfxFactory.h"
#include "ui/UiTestSupport.h"

namespace BW::Screen::Testing {

using Journal = std::vector<std::string>;

// Interstitials can be held open to test what happens while an ad is showing; rewarded videos
// complete by themselves whatever hold says.
class JournalAds final : public Ads::IAdsService {
 public:
  // Stores a reference, as the other doubles do, so a double must not be used once the scene that
  // owns the journal is gone.
  explicit JournalAds(Journal& journal) : journal_(journal) {}
  bool hold = false;  // shows wait for Finish
  // Finished shows stay in the list, and a later Finish offers them a result again through
  // TrySetResult.
  std::vector<engine::TaskCompletionSource<Ads::AdCallbackResult>> pending;
  void Init() override { journal_.push_back("ads.Init"); }
  // The line is written when the show is asked for, not when it ends, for example
  // "ads.ShowInterstitial restart_use". Without hold the result is set before the task is handed
  // out, so whoever awaits it finds it complete.
  engine::Task<Ads::AdCallbackResult> ShowInterstitial(std::string placement) override {
    journal_.push_back("ads.ShowInterstitial " + placement);
    pending.emplace_back();
    if (!hold) pending.back().TrySetResult({});
    return pending.back().Task();
  }
  engine::Task<Ads::AdCallbackResult> ShowRewardedVideo(std::string placement) override {
    journal_.push_back("ads.ShowRewardedVideo " + placement);
    co_return Ads::AdCallbackResult{};
  }
  Utilities::CompositeBool& BannerVisibility() override { return banner_; }
  float GetBannerHeight() override { return 0; }
  // Completes the held shows. Code awaiting one can resume inside this call, so its effects may be
  // visible as soon as Finish returns.
  void Finish() {
    for (auto& show : pending) show.TrySetResult({});
  }

 private:
  Journal& journal_;
  Utilities::CompositeBool banner_;
};

// Records the level, hint, move and moneybox events and swallows the rest. A test that needs one
// of the silent events in the journal has to give it a body here first.
class JournalAnalytics final : public Analytics::IAnalyticsService {
 public:
  explicit JournalAnalytics(Journal& journal) : journal_(journal) {}
  std::shared_ptr<Analytics::IAnalyticsTracker> Tracker() override { return nullptr; }
  // Tracker can answer with null, but this returns a reference and there is no session to refer
  // to, so a call fails loudly.
  Analytics::AnalyticsSession& Session() override { throw std::logic_error("no session in tests"); }
  void Initialize() override {}
  void SetConsent(bool) override {}
  void TrackRevenue(const Analytics::AdShowInfo&) override {}
  void TrackAdNotShown(const Analytics::AdFailInfo&) override {}
  void TrackLevelStart(const Gameplay::IGameModel& m) override { Write("analytics.TrackLevelStart", m); }
  // The numbers follow the level in the order count, coins, stars: level 4 with 1, 50 and 2 reads
  // "analytics.TrackLevelFinish level 4 1 50 2".
  void TrackLevelFinish(const Gameplay::IGameModel& m, std::int32_t count, std::int32_t coins, std::int32_t stars) override {
    Write("analytics.TrackLevelFinish", m, {count, coins, stars});
  }
  void TrackRestart(const Gameplay::IGameModel& m) override { Write("analytics.TrackRestart", m); }
  void TrackHintUse(const Gameplay::IGameModel& m, Gameplay::HintType) override { Write("analytics.TrackHintUse", m); }
  void TrackRateUsShow(std::int32_t) override {}
  void TrackRateUsSend(std::int32_t, std::int32_t) override {}
  // Carries no level, unlike the lines made by Write: three moves give "analytics.SetMovesCount
  // 3".
  void SetMovesCount(std::int32_t moves) override { journal_.push_back("analytics.SetMovesCount " + std::to_string(moves)); }
  void TrackShopOpen() override {}
  void TrackShopAddCoins(std::int32_t, Analytics::AdCoinsPlacement) override {}
  void TrackShopBuyProduct(const Analytics::ShopItem&) override {}
  void TrackMoneyboxShow(std::int32_t coins, std::int32_t stars, const Gameplay::IGameModel& m) override {
    Write("analytics.TrackMoneyboxShow", m, {coins, stars});
  }
  // Formats its own line because Write takes whole numbers and would cut the multiplier: level 3,
  // 1.5, 40 and 1 give "level 3 x1.5 40 1" after the event name.
  void TrackMoneyboxMultiplyTap(float multiplier, std::int32_t coins, std::int32_t stars,
                                const Gameplay::IGameModel& model) override {
    journal_.push_back(fmt::format("analytics.TrackMoneyboxMultiplyTap level {} x{} {} {}", model.LevelNumber(),
                                   multiplier, coins, stars));
  }
  void TrackSafeShow(const Analytics::SafeParamsProvider&, const Analytics::GameModelParamsProvider&) override {}
  void TrackSafeOpenBox(std::int32_t, const Analytics::SafeParamsProvider&, const Analytics::GameModelParamsProvider&) override {}
  void TrackSafeAddKeys(const Analytics::SafeParamsProvider&, const Analytics::GameModelParamsProvider&) override {}
  void TrackSafeFinish(const Analytics::SafeParamsProvider&, const Analytics::GameModelParamsProvider&) override {}
  void TrackRatingShow(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  void TrackRatingResultsShow(std::int32_t, std::int32_t, std::int32_t, Analytics::LeagueChangeStatus) override {}

 private:
  // Without values the line ends at the level number, which lets tests look it up by exact text.
  void Write(const char* what, const Gameplay::IGameModel& m, std::vector<int> values = {}) {
    std::string line = std::string(what) + " level " + std::to_string(m.LevelNumber());
    for (int v : values) line += " " + std::to_string(v);
    journal_.push_back(line);
  }
  Journal& journal_;
};

// A working piggy bank in miniature: besides writing its lines it changes the totals and raises
// the model's signals, so views bound to it update as in play.
class JournalPiggyBank final : public Economy::IPiggyBankService {
 public:
  explicit JournalPiggyBank(Journal& journal) : journal_(journal) {}
  class Model final : public Economy::IPiggyBankModel {
   public:
    // Open to tests for setting a starting state. Writing them directly raises no signal; AddCoins
    // and Break do that.
    std::int32_t coins = 0, stars = 0, capacity = 100;
    bool firstTime = true;
    std::int32_t Coins() const override { return coins; }
    std::int32_t Stars() const override { return stars; }
    std::int32_t Capacity() const override { return capacity; }
    bool IsFirstTime() const override { return firstTime; }
  } model;
  Economy::PiggyBankSettings settings;
  Economy::IPiggyBankModel& Model() override { return model; }
  const Economy::PiggyBankSettings& Settings() const override { return settings; }
  // Adds the settings' CoinsPerLevel and at most one star. With 10 coins a level, two calls of
  // which one has a star give 20 coins and 1 star. The capacity is reported but does not cap the
  // sum.
  void AddCoins(bool withStar) override {
    journal_.push_back(std::string("piggy.AddCoins ") + (withStar ? "with star" : "no star"));
    model.coins += settings.CoinsPerLevel;
    model.stars += withStar ? 1 : 0;
    // Raised after both totals are changed, so a listener that reads them back sees the new
    // values.
    model.CoinsChanged.Raise();
  }
  void Break() override {
    journal_.push_back("piggy.Break");
    model.coins = model.stars = 0;
    // After the first break the bank no longer counts as first-time; this and the zeroed totals
    // are in place before the reset signal goes out.
    model.firstTime = false;
    model.CoinsReset.Raise();
  }
  void ProcessOnStart() override { journal_.push_back("piggy.ProcessOnStart"); }

 private:
  Journal& journal_;
};

// Disabled and empty by default; tests set enabled and count to put the level flow in front of a
// part-filled or full deposit.
class JournalKeyDeposit final : public Economy::IKeyDeposit {
 public:
  explicit JournalKeyDeposit(Journal& journal) : journal_(journal) {}
  bool enabled = false;
  std::int32_t count = 0;
  std::int32_t Capacity() const override { return 3; }
  bool IsEnabled() const override { return enabled; }
  // Full from the third key on, in step with the Capacity of 3: change the two together.
  bool IsFull() const override { return count > 2; }
  std::int32_t Count() const override { return count; }
  // Adds without a cap, so 2 keys plus 2 become 4 and the deposit still reads as full.
  void Add(std::int32_t n) override {
    journal_.push_back("keys.Add " + std::to_string(n));
    count += n;
  }

 private:
  Journal& journal_;
};

// Creation and unlocking are answered separately: CanCreate follows the switch and ignores the
// level, while IsUnlocked compares with unlockLevel.
class JournalKeyAvailability final : public Economy::IKeyAvailabilityService {
 public:
  explicit JournalKeyAvailability(Journal& journal) : journal_(journal) {}
  // At 1000, keys are locked on the low levels that tests normally play; the scene lowers it to 1
  // when keys are asked for.
  int unlockLevel = 1000;
  bool keysOn = false;  // every level gets a key
  bool CanCreate(int) const override { return keysOn; }
  bool IsUnlocked(int level) const override { return level >= unlockLevel; }
  void CollectKey(int level) override { journal_.push_back("keys.CollectKey " + std::to_string(level)); }

 private:
  Journal& journal_;
};

// Inactive unless a test sets active. Scores and completions are written down but not added up, so
// the journal is the place to check them.
class JournalRating final : public Rating::IOrvikRatingService {
 public:
  explicit JournalRating(Journal& journal) : journal_(journal) {}
  bool active = false;
  bool failResults = false;  // the week results fail, as a broken league would
  bool IsActive() const override { return active; }
  void Init() override { journal_.push_back("rating.Init"); }
  void NotifyLevelCompleted() override { journal_.push_back("rating.NotifyLevelCompleted"); }
  // The line is written before the failure, so a broken attempt still shows in the journal. Being
  // a coroutine, it hands the exception to its task for the awaiting code to meet.
  engine::Task<> ProcessRatingResults() override {
    journal_.push_back("rating.ProcessRatingResults");
    if (failResults) throw std::runtime_error("the week results broke");
    co_return;
  }
  engine::Task<> ProcessOnStart() override { co_return; }
  void AddPlayerScore(std::int32_t score, bool) override { journal_.push_back("rating.AddPlayerScore " + std::to_string(score)); }

 private:
  Journal& journal_;
};

// One object stands behind two interfaces, and the level flow receives it as both contentBar and
// shopMarkers. The prefixes "contentBar." and "shop." tell the calls apart.
class JournalShop final : public Economy::IContentBarService, public Economy::IShopMarkersService {
 public:
  explicit JournalShop(Journal& journal) : journal_(journal) {}
  // Keeps the passed count and ignores the nodes, so no bar is built.
  void Trigger(int passed, engine::Node*, engine::Node*) override { journal_.push_back("contentBar.Trigger " + std::to_string(passed)); }
  void DismissIconMarker() override { journal_.push_back("shop.DismissIconMarker"); }

 private:
  Journal& journal_;
};

class JournalRateUs final : public Ui::IRateUsService {
 public:
  explicit JournalRateUs(Journal& journal) : journal_(journal) {}
  // Answers within the call, as if the player had closed the popup at once, so the flow never
  // waits here. The callback must not be empty, or calling it throws.
  void TryShowRateUs(std::function<void()> onResult) override {
    journal_.push_back("rateUs.TryShowRateUs");
    onResult();
  }

 private:
  Journal& journal_;
};

// The player's progress as the store keeps it, with each completion written down.
class JournalProgress final : public Gameplay::IUserProgressService {
 public:
  // Wraps the real service instead of faking it, so counts and saves behave as in the game.
  JournalProgress(Journal& journal, std::shared_ptr<Gameplay::IUserProgressService> real)
      : journal_(journal), real_(std::move(real)) {}
  int GetAllCompletedLevelsCount() const override { return real_->GetAllCompletedLevelsCount(); }
  int GetRegularCompletedLevelsCount() const override { return real_->GetRegularCompletedLevelsCount(); }
  int GetCurrentProgressData(Gameplay::LevelCategory c) const override { return real_->GetCurrentProgressData(c); }
  // The line comes before the save, so its place in the journal marks the request.
  bool NotifyLevelCompleted(Gameplay::LevelCategory c) override {
    journal_.push_back("progress.NotifyLevelCompleted");
    const bool saved = real_->NotifyLevelCompleted(c);
    // Listeners subscribe to this wrapper, not to the wrapped service, so the signal has to be
    // raised again here. It comes after the real service was told, and regardless of the result it
    // returned.
    LevelCompleted.Raise(c);
    return saved;
  }
  bool NotifyLevelsSkipped(Gameplay::LevelCategory c, int index) override { return real_->NotifyLevelsSkipped(c, index); }
  bool DebugSetCurrentProgressData(int index) override { return real_->DebugSetCurrentProgressData(index); }

 private:
  Journal& journal_;
  std::shared_ptr<Gameplay::IUserProgressService> real_;
};

// Writes down each level start it is asked for and hands it to the real starter.
class JournalLevelStarter final : public ILevelStarter {
 public:
  JournalLevelStarter(Journal& journal, std::shared_ptr<ILevelStarter> real) : journal_(journal), real_(std::move(real)) {}
  bool fail = false;  // throws instead, as a broken starter would
  // Sees the starts requested by the level flow. GameScene::Start resolves the real starter from
  // the container, so a test's own first start adds no such line. The line is written before a
  // forced failure, which leaves that attempt on record.
  void StartLatestLevel(Gameplay::LevelCategory category) override {
    journal_.push_back("levelStarter.StartLatestLevel");
    if (fail) throw std::runtime_error("the level starter broke");
    real_->StartLatestLevel(category);
  }
  void Debug_TestLevel(Gameplay::Level level) override { real_->Debug_TestLevel(std::move(level)); }

 private:
  Journal& journal_;
  std::shared_ptr<ILevelStarter> real_;
};

// The real adapter, which can be made to find no level, as when the levels list cannot be read.
class SwitchableAdapter final : public Gameplay::ILevelDataAdapter {
 public:
  explicit SwitchableAdapter(std::shared_ptr<Gameplay::ILevelDataAdapter> real) : real_(std::move(real)) {}
  bool findNothing = false;
  std::shared_ptr<Gameplay::IGameModel> LastLoadedGameModel() const override { return real_->LastLoadedGameModel(); }
  // The switch is read on each call, so a test can play a level first and make the next opening
  // fail. Debug_Open and LastLoadedGameModel are not affected by it.
  std::shared_ptr<Gameplay::IGameModel> Open(Gameplay::LevelCategory category) override {
    return findNothing ? nullptr : real_->Open(category);
  }
  std::shared_ptr<Gameplay::IGameModel> Debug_Open(Gameplay::Level level) override { return real_->Debug_Open(std::move(level)); }

 private:
  std::shared_ptr<Gameplay::ILevelDataAdapter> real_;
};

struct GameSceneOptions {
  // Point this at another folder to play a test's own levels; the folder is read while the scene
  // binds.
  std::filesystem::path levelsRoot = std::filesystem::path(BW_ASSETS_DIR) / "levels";
  // Saves live in memory and start empty. Handing the same store to a second scene lets it
  // continue from the first one's progress.
  std::shared_ptr<engine::IPreferences> store = std::make_shared<engine::MemoryPreferences>();
  // Without a camera the screen starts levels directly, with no slide, and key views are not built
  // even if keysOn is set.
  bool withCamera = true;
  bool keysOn = false;  // every level carries a key, with its view on the field
};

// The gameplay scene with the game screen spawned through the controller, on the shipped levels.
struct GameScene {
  explicit GameScene(GameSceneOptions options = {})
      : opts(std::move(options)), ui([this](engine::Container& c) { Bind(c); }) {}

  // Order matters inside: the saves carry the progress, the progress feeds the level services, and
  // the adapter needs them all. The factories registered further down run later, when the
  // container is first asked, so they can rely on what is set here.
  void Bind(engine::Container& c) {
    saves = std::make_shared<Core::PrefsSaveService>(opts.store);
    auto realProgress = std::make_shared<Gameplay::UserProgressService>(std::make_shared<Gameplay::ProgressStorage>(saves));
    // The wrapper, not the real service, goes to everything below, so that completions are written
    // down and its signal reaches the listeners.
    progress = std::make_shared<JournalProgress>(journal, realProgress);
    wallets->Put("coins", 0);
    wallets->Put("passed_levels", 0);
    wallets->Put("keys", 0);
    wallets->Put("direction_hint", 0);
    auto read = Gameplay::ReadLevelsConfigListFromFolder(opts.levelsRoot);
    auto levels = read.list.GetOrderSettings(Gameplay::LevelsConfigId::Default);
    // A fixed seed makes runs repeatable. The models use the loop that the test steps, so game
    // time stands still between frames.
    const Gameplay::GameModelServices models{std::make_shared<engine::EngineRandom>(1), &ui.loop, debugOptions};
    auto loadLevel = std::make_shared<Gameplay::LoadLevelService>(levels, models, progress);
    auto loops = std::make_shared<Gameplay::LoopLevelsService>(progress);
    // Done before the adapter is built on the same level and loop services, so the adapter does
    // not meet them unprepared.
    Gameplay::LevelsLoopInitializer(loadLevel, loops, saves).Initialize();
    adapter = std::make_shared<SwitchableAdapter>(
        std::make_shared<Gameplay::LevelDataAdapter>(loadLevel, progress, loops, keyAvailability, models));
    ui.scene.SetTemplates(ui.templates);
    if (opts.withCamera) {
      camera = &BuildGameCameraRig(ui.scene, GameCameraConfig::FromSettings(*ui.settings), remote, 1080, 1920);
    }
    keyAvailability->keysOn = keyAvailability->keysOn || opts.keysOn;
    // Key views need a projection and the projection needs a camera, so both are made together or
    // not at all; without them tiles stays null and is passed on as such.
    if (opts.keysOn && camera) {
      keyAvailability->unlockLevel = 1;
      projection = std::make_unique<CameraProjection>(*camera);
      // Takes plain pointers to the feedback and projection, which the scene's members own and
      // which therefore must outlive the factory.
      tiles = std::make_unique<TileViewFactory>(TileViewServices{feedback.get(), debugOptions, projection.get(), -0.99f});
    }
    vfx = std::make_shared<VfxFactory>(ui.scene.CreateNode("FX"), ui.scene.CreateNode("UI FX"),
                                       ParticleStorage::Load(Testing::Shipped(FeelAssets::ParticleStorage)), feedback);
    vfx->Start();

    c.Bind<Gameplay::IUserProgressService>().FromInstance(std::static_pointer_cast<Gameplay::IUserProgressService>(progress));
    c.Bind<Screen::GameScreenWorkerFactory>();
    c.Bind<Screen::LevelStarter>().As<Screen::ILevelStarter>();
    // What the finish's real popups take from the scene.
    c.Bind<Screen::IFeedbackService>().FromInstance(std::static_pointer_cast<Screen::IFeedbackService>(feedback));
    c.Bind<Ads::IAdsService>().FromInstance(std::static_pointer_cast<Ads::IAdsService>(ads));
    // Here the real starter is wrapped and kept in starter, and the bundle in flow. Both members
    // are null until something resolves LevelFlowServices, so a test must not reach for them
    // earlier.
    c.Bind<LevelFlowServices>().FromFactory([this](engine::Container& container) {
      auto s = std::make_shared<LevelFlowServices>();
      s->progress = progress;
      s->analytics = analytics;
      s->rateUs = rateUs;
      s->ads = ads;
      starter = std::make_shared<JournalLevelStarter>(journal, container.Resolve<Screen::ILevelStarter>());
      s->levelStarter = starter;
      s->feedback = feedback;
      s->vfx = vfx;
      s->settings = ui.settings;
      s->wallets = wallets;
      s->ui = container.Resolve<Ui::IUiController>();
      s->piggyBank = piggy;
      // The guard leaves an empty reference in a scene without a camera.
      if (camera) s->camera = camera->GetRef<GameCamera>();
      s->contentBar = shop;
      s->shopMarkers = shop;
      s->keyAvailability = keyAvailability;
      s->keyDeposit = keyDeposit;
      s->remoteConfig = remote;
      s->rating = rating;
      flow = s;
      return s;
    });
    c.Bind<Gameplay::ILevelDataAdapter>().FromInstance(std::static_pointer_cast<Gameplay::ILevelDataAdapter>(adapter));
    // Leaves controls and onFieldSpawned unset: no swipe input reaches the model, so tests call
    // MoveBall on it, and new fields are not themed.
    c.Bind<GameScreenServices>().FromFactory([this](engine::Container& container) {
      auto s = std::make_shared<GameScreenServices>();
      s->levelDataAdapter = adapter;
      s->ads = ads;
      s->analytics = analytics;
      s->feedback = feedback;
      s->style = style;
      // With no hint service a click on the hint button does nothing; tests here look at the
      // button's type and state instead.
      s->hints = nullptr;
      s->settings = ui.settings;
      s->catalogue = GameResourcesCatalogue::BuildProcedural();
      s->workerFactory = container.Resolve<GameScreenWorkerFactory>();
      if (camera) s->camera = camera->GetRef<GameCamera>();
      s->loop = &ui.loop;
      s->options = debugOptions;
      LevelSpawnerServices spawner;
      spawner.tiles = tiles.get();
      s->spawner = std::make_shared<SceneLevelSpawner>(ui.scene, spawner);
      s->navigation = std::make_shared<GameNavigationTemplate>(
          GameHudServices{wallets, analytics, keyAvailability, rating, piggy, vfx, feedback, nullptr, nullptr, {}, {}});
      return s;
    });
    // Registered under the path built from the screen's own name, so the controller can spawn it
    // by kName. GameScreen is added last, when the root already has its rectangle and canvas
    // group.
    ui.templates->Register(Ui::UiSpawn::UiSpawnConstants::ScreenPath(GameScreen::kName),
                           [](engine::Node& root, const engine::InstantiateArgs&) {
                             root.AddComponent<engine::RectTransform>().SetAnchors({0, 0}, {1, 1});
                             root.AddComponent<engine::CanvasGroup>();
                             root.AddComponent<GameScreen>();
                           });
  }

  // Opens the player's level the way the game's start does.
  void Start() { ui.container->Resolve<ILevelStarter>()->StartLatestLevel(Gameplay::LevelCategory::Regular); }
  // Null when another screen is on top, even though a game screen may still exist beneath it;
  // GameScreens counts those too.
  GameScreen* Screen() const { return dynamic_cast<GameScreen*>(ui.controller->CurrentScreen()); }
  // Needs a game screen on top with a level on it, as neither pointer is checked. The reference is
  // good until the level is replaced.
  Gameplay::IGameModel& Model() const { return *Screen()->GameModel(); }
  // Steps at 60 frames a second: 90 frames are 1.5 s.
  void Frames(int count) { ui.Frames(count, 1.0 / 60); }
  // Live game screens in the scene, closing ones left out.
  int GameScreens() const {
    // A closing screen stays in the scene for a while, so it is skipped, or a close followed by a
    // spawn would count as two.
    int live = 0;
    for (engine::Node* root : ui.scene.Roots())
      for (GameScreen* s : root->GetComponentsInChildren<GameScreen>(true)) live += s->IsClosing() ? 0 : 1;
    return live;
  }

  GameSceneOptions opts;
  // Declared ahead of the doubles, which take a reference to it in their initialisers below.
  Journal journal;
  std::shared_ptr<ServiceMenu::DebugOptions> debugOptions = std::make_shared<ServiceMenu::DebugOptions>();
  std::shared_ptr<RecordingFeedback> feedback = std::make_shared<RecordingFeedback>();
  std::shared_ptr<JournalAds> ads = std::make_shared<JournalAds>(journal);
  std::shared_ptr<JournalAnalytics> analytics = std::make_shared<JournalAnalytics>(journal);
  std::shared_ptr<JournalPiggyBank> piggy = std::make_shared<JournalPiggyBank>(journal);
  std::shared_ptr<JournalKeyDeposit> keyDeposit = std::make_shared<JournalKeyDeposit>(journal);
  std::shared_ptr<JournalKeyAvailability> keyAvailability = std::make_shared<JournalKeyAvailability>(journal);
  std::shared_ptr<JournalRating> rating = std::make_shared<JournalRating>(journal);
  std::shared_ptr<JournalShop> shop = std::make_shared<JournalShop>(journal);
  std::shared_ptr<JournalRateUs> rateUs = std::make_shared<JournalRateUs>(journal);
  std::shared_ptr<Economy::FakeWalletService> wallets = std::make_shared<Economy::FakeWalletService>();
  std::shared_ptr<Remote::FakeRemoteConfigService> remote = std::make_shared<Remote::FakeRemoteConfigService>();
  std::shared_ptr<GameStyleModel> style = std::make_shared<GameStyleModel>(GameStyleModel::InitSettings{});
  // From here to vfx the pointers are filled by Bind or by the factories it registers, not by
  // initialisers.
  std::shared_ptr<Core::PrefsSaveService> saves;
  std::shared_ptr<JournalProgress> progress;
  std::shared_ptr<SwitchableAdapter> adapter;
  std::shared_ptr<JournalLevelStarter> starter;
  std::shared_ptr<LevelFlowServices> flow;
  std::shared_ptr<VfxFactory> vfx;
  // Belongs to the UI scene's nodes; this is just a way to reach it.
  GameCamera* camera = nullptr;
  std::unique_ptr<CameraProjection> projection;
  // After projection on purpose: members are destroyed in reverse order, so the factory goes
  // before the projection it points to.
  std::unique_ptr<TileViewFactory> tiles;
  // Must stay last. Its constructor receives the callback that runs Bind, which needs the members
  // above already built; were they initialised later, their initialisers would wipe what Bind had
  // stored. It is also destroyed first, so the screens go while the doubles and journal still
  // exist.
  Ui::Testing::UiScene ui;
};

}  // namespace BW::Screen::Testing
