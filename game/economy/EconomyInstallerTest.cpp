#include "economy/EconomyInstaller.h"

#include <set>
#include <string>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ads/FakeAdsService.h"
#include "analytics/FakeAnalyticsService.h"
#include "core/PrefsSaveService.h"
#include "core/SaveKeys.h"
#include "economy/keys/KeyAvailabilityService.h"
#include "economy/piggybank/PiggyBankService.h"
#include "economy/safe/SafeService.h"
#include "economy/shop/ContentBarService.h"
#include "economy/shop/ShopService.h"
#include "economy/EconomyBindingRows.h"
#include "screen/ball/BallSkins.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/random/ScriptedRandom.h"
#include "engine/testing/TempDirectory.h"
#include "remote/FakeRemoteConfigProvider.h"
#include "screen/ScreenTestSupport.h"

namespace BW::Economy {
namespace {

struct NoLeague final : Rating::IOrvikRatingService {
  bool IsActive() const override { return false; }
  void Init() override {}
  void NotifyLevelCompleted() override {}
  engine::Task<> ProcessRatingResults() override { co_return; }
  engine::Task<> ProcessOnStart() override { co_return; }
  void AddPlayerScore(std::int32_t, bool) override {}
};

// The Gameplay container as the app builds it, with the shipped settings, over a store on disk; the
// services it takes from outside are in its parent, so it holds the economy's bindings alone.
struct Game {
  std::filesystem::path file;
  std::shared_ptr<engine::Container> project = std::make_shared<engine::Container>();
  std::shared_ptr<engine::Container> c = project->CreateChild();
  std::shared_ptr<Remote::FakeRemoteConfigService> remote = std::make_shared<Remote::FakeRemoteConfigService>();
  std::shared_ptr<engine::ScriptedRandom> random = std::make_shared<engine::ScriptedRandom>();

  explicit Game(std::filesystem::path store) : file(std::move(store)) {
    remote->Provider->Values = {{"piggy_bank_capacity", "1500"}, {"shop_offers_variant", "0"},
                                {"shop_guide_enabled", "true"},  {"key_unlock_level", "5"},
                                {"key_level_interval", "4"},     {"direction_hint_price", "100"}};
    engine::Container& p = *project;
    p.Bind<Core::ISaveService>().FromInstance(std::static_pointer_cast<Core::ISaveService>(
        std::make_shared<Core::PrefsSaveService>(std::make_shared<engine::SqlitePreferences>(file))));
    p.Bind<Remote::IRemoteConfigService>().FromInstance(std::static_pointer_cast<Remote::IRemoteConfigService>(remote));
    p.Bind<Ads::IAdsService>().FromInstance(std::static_pointer_cast<Ads::IAdsService>(std::make_shared<Ads::FakeAdsService>()));
    p.Bind<Analytics::IAnalyticsService>().FromInstance(
        std::static_pointer_cast<Analytics::IAnalyticsService>(std::make_shared<Analytics::FakeAnalyticsService>()));
    p.Bind<Rating::IOrvikRatingService>().FromInstance(std::static_pointer_cast<Rating::IOrvikRatingService>(std::make_shared<NoLeague>()));
    p.Bind<engine::IRandom>().FromInstance(std::static_pointer_cast<engine::IRandom>(random));
    p.Initialize();
    auto settings = std::make_shared<Screen::GameSettings>(Screen::GameSettings::Load(Screen::Testing::Shipped("settings/game_settings.json")));
    InstallEconomy(*c, Screen::Testing::Shipped("settings"), settings);
    c->Initialize();
  }
  template <class T>
  std::shared_ptr<T> Get() { return c->Resolve<T>(); }
  std::int32_t Count(std::string_view key) { return Get<IWalletService>()->GetByKey(key)->Count(); }
  // What the level flow does when a level is finished.
  void FinishLevel() {
    Get<IWalletService>()->GetByKey("passed_levels")->Add(1);
    Get<IPiggyBankService>()->AddCoins(false);
  }
};

TEST(EconomyInstallerTest, TheBindingsAreMadeInTheGameScenesOrderAndForm) {
  engine::testing::TempDirectory dir;
  Game game(dir / "prefs.sqlite");
  EXPECT_TRUE(engine::testing::ExpectBindingRows(*game.c, testing::kEconomyBindingRows).empty()) << "nothing of the economy is eager";

  // A price is offered to the controllers in binding order, and the badges see those same ones.
  const auto controllers = game.c->ResolveAll<IMarkerController>();
  ASSERT_EQ(controllers.size(), 4u);
  EXPECT_NE(dynamic_cast<CoinMarkerController*>(controllers[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<LevelMarkerController*>(controllers[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<RewardedMarkerController*>(controllers[2].get()), nullptr);
  EXPECT_NE(dynamic_cast<SafeMarkerController*>(controllers[3].get()), nullptr);

  auto bank = game.Get<PiggyBankService>();
  EXPECT_EQ(static_cast<IPiggyBankModel*>(game.Get<PiggyBankModel>().get()), &bank->Model());
}

TEST(EconomyInstallerTest, TheShippedSettingsGiveEveryServiceAndHoldTogether) {
  engine::testing::TempDirectory dir;
  Game game(dir / "prefs.sqlite");
  auto skins = game.Get<ISkinService>();
  EXPECT_EQ(skins->Ball().Size(), 15u);
  EXPECT_EQ(skins->Paint().Size(), 9u);
  EXPECT_EQ(skins->Field().Size(), 11u);
  auto shop = game.Get<ShopService>();
  auto offers = game.Get<IOfferStorage>();
  std::set<std::string> adPrices;
  for (const std::string& key : skins->All()) {
    const ShopItem item = shop->Create(key);
    EXPECT_NE(item.Type, ShopItem::ItemType::Unknown) << key;
    if (item.Type == ShopItem::ItemType::Free) {
      EXPECT_GT(game.Count(key), 0) << "a free skin is owned: " << key;
    }
    if (item.Type == ShopItem::ItemType::Ads) {
      EXPECT_TRUE(adPrices.insert(item.Offer->Price.WalletKey).second) << "one ad skin per category: " << key;
    }
    if (key.ends_with("_skin_1")) {
      EXPECT_EQ(item.Type, ShopItem::ItemType::Free) << key;
    }
  }
  for (const AwardData& award : game.Get<SafeAwardsSettings>()->FirstPlaceSkinAwards) {
    EXPECT_TRUE(skins->IsSkinWallet(award.Award.WalletKey)) << award.Award.WalletKey;
    EXPECT_EQ(shop->Create(award.Award.WalletKey).Type, ShopItem::ItemType::Safe) << award.Award.WalletKey;
  }
  EXPECT_FALSE(game.Get<ShopLevelLockSkinService>()->Items().empty());
  EXPECT_EQ(game.Count("direction_hint"), 1) << "a hint to start with while the hint has a price";
  EXPECT_NE(game.c->Resolve<IContentBarService>(), nullptr);
  EXPECT_NE(game.c->Resolve<ISafeService>(), nullptr);
  EXPECT_NE(game.c->Resolve<IShopMarkersService>(), nullptr);
  EXPECT_NE(game.c->Resolve<ISkinSelection>(), nullptr);
  game.Get<ISkinService>()->Ball().Select("ball_skin_2");
  EXPECT_EQ(game.Get<Screen::IBallSkins>()->CurrentBall()->Material, game.Get<ISkinSelection>()->CurrentBall().Material);
}

TEST(EconomyInstallerTest, ARestartRestoresCountsSelectionsDismissalsTheBarAndTheBank) {
  engine::testing::TempDirectory dir;
  {
    Game game(dir / "prefs.sqlite");
    for (int level = 0; level < 7; ++level) game.FinishLevel();
    game.Get<IContentBarService>()->Trigger(game.Count("passed_levels"), nullptr, nullptr);
    game.Get<IWalletService>()->Coins()->Set(900);
    game.Get<ShopMarkersService>()->DismissSkinMarker("ball_skin_4");
    game.Get<ISkinService>()->Ball().Select("ball_skin_2");
    game.Get<IKeyAvailabilityService>()->CollectKey(5);
    game.Get<IKeyDeposit>()->Add(1);
  }
  Game game(dir / "prefs.sqlite");
  EXPECT_EQ(game.Count("coins"), 900);
  EXPECT_EQ(game.Count("passed_levels"), 7);
  EXPECT_EQ(game.Get<IPiggyBankService>()->Model().Coins(), 7 * game.Get<IPiggyBankService>()->Settings().CoinsPerLevel);
  EXPECT_EQ(game.Get<ContentBarService>()->ShownPassedLevels(), 7);
  EXPECT_EQ(game.Count("field_skin_2"), 1) << "unlocked at 5 passed levels";
  EXPECT_EQ(game.Get<ISkinSelection>()->CurrentBall().WalletKey, "ball_skin_2");
  EXPECT_TRUE(game.Get<ShopMarkersService>()->GetMarker("ball_skin_4").IsDismissed());
  EXPECT_EQ(game.Get<IKeyDeposit>()->Count(), 1);
  EXPECT_FALSE(game.Get<IKeyAvailabilityService>()->CanCreate(8));
  EXPECT_TRUE(game.Get<IKeyAvailabilityService>()->CanCreate(9));
}

TEST(EconomyInstallerTest, ASafeVisitKilledMidwaySettlesAtTheNextStart) {
  engine::testing::TempDirectory dir;
  const auto file = dir / "prefs.sqlite";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Game game(file);
    game.Get<IKeyDeposit>()->Add(3);
    auto safe = game.Get<SafeService>();
    safe->ProcessOnStart();
    safe->Show();
    safe->OpenCell(4);
    safe->OpenCell(9);
    raise(SIGKILL);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  Game game(file);
  auto safe = game.Get<SafeService>();
  safe->ProcessOnStart();
  EXPECT_EQ(game.Get<IKeyDeposit>()->Count(), 0);
  EXPECT_FALSE(safe->State().IsDirty);
  EXPECT_EQ(safe->State().OpenedCells, (std::vector<std::int32_t>{4, 9}));
  EXPECT_EQ(game.Count("safe_award_1") + game.Count("safe_award_2") + game.Count("safe_award_3"), 2);
  EXPECT_EQ(safe->State().ShownSkins, std::vector<std::string>{"ball_skin_13"});
}

}  // namespace
}  // namespace BW::Economy
