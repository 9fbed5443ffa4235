#include "rating/RatingInstaller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "core/PrefsSaveService.h"
#include "core/SaveKeys.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/random/ScriptedRandom.h"
#include "rating/RatingTestSupport.h"
#include "remote/FakeRemoteConfigProvider.h"
#include "remote/IRemoteConfigService.h"
#include "ui/UiTestSupport.h"

namespace BW::Rating {
namespace {

class FixedRemoteConfig final : public Remote::IRemoteConfigService {
 public:
  explicit FixedRemoteConfig(std::shared_ptr<Remote::FakeRemoteConfigProvider> provider) : values_(std::move(provider)) {}
  engine::Task<> Initialize() override { co_return; }
  Remote::RemoteValues& GetRemoteValues() override { return values_; }

 private:
  Remote::RemoteValues values_;
};

// The league bound into a game scene with the real UI controller: the remote values pick the
// switch and the bots, and the results flow goes through the controller (which refuses the popups
// that are not built yet, so the flow runs straight through).
TEST(RatingInstallerTest, BindsTheLeagueFromTheRemoteValuesAndTheShippedSettings) {
  Testing::PinnedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  auto clock = std::make_shared<Testing::SetClock>();
  clock->now = Testing::Local(2026, 12, 16, 10);
  auto prefs = std::make_shared<engine::MemoryPreferences>();
  auto save = std::make_shared<Core::PrefsSaveService>(prefs);
  save->SaveJson(Core::RatingSaveKeys::RATING_RESULTS_DATA, LeagueResults{1, 80, 1, false});
  auto wallets = Testing::RatingRun::MakeWallets();
  auto provider = std::make_shared<Remote::FakeRemoteConfigProvider>();
  provider->Values["rating_enabled"] = "true";
  provider->Values["rating_bots_config_id"] = "1";
  std::vector<std::pair<std::string, std::string>> properties;

  Ui::Testing::UiScene ui([&](engine::Container& c) {
    c.Bind<Core::ISaveService>().FromInstance(std::static_pointer_cast<Core::ISaveService>(save));
    c.Bind<Economy::IWalletService>().FromInstance(std::static_pointer_cast<Economy::IWalletService>(wallets));
    c.Bind<engine::IRandom>().FromInstance(std::static_pointer_cast<engine::IRandom>(std::make_shared<engine::ScriptedRandom>()));
    c.Bind<Remote::IRemoteConfigService>().FromInstance(
        std::static_pointer_cast<Remote::IRemoteConfigService>(std::make_shared<FixedRemoteConfig>(provider)));
    RatingInstallArgs args;
    args.settingsDirectory = std::filesystem::path(BW_ASSETS_DIR) / "settings";
    args.loop = engine::FrameLoop::Current();
    args.time = clock;
    args.setUserProperty = [&](std::string_view n, std::string_view v) { properties.emplace_back(n, v); };
    InstallRating(c, args);
  });
  auto orvik = ui.container->Resolve<IOrvikRatingService>();
  auto system = ui.container->Resolve<RatingSystem>();
  ASSERT_TRUE(orvik->IsActive());
  EXPECT_EQ(system->Config.EstimatorType, ProgressEstimatorType::WithNoise) << "config 1 of the shipped three";
  orvik->Init();
  EXPECT_EQ(ui.container->Resolve<IRatingService>()->GetActiveLeagues().size(), 6u);
  EXPECT_EQ(properties.front(), (std::pair<std::string, std::string>{"league", "1"}));
  EXPECT_EQ(properties.back().first, "rating_place");
  EXPECT_NE(properties.back().second, "0");

  // Holding at place 80 of league 1 earns its holding gift (20 x 2 coins).
  engine::Task<> flow = orvik->ProcessOnStart();
  ui.Frames(2);
  EXPECT_TRUE(flow.IsCompletedSuccessfully());
  EXPECT_EQ(wallets->Coins()->Count(), 40);
  EXPECT_FALSE(save->HasKey(Core::RatingSaveKeys::RATING_RESULTS_DATA));
  // The award views are the game scene's, so the league leaves them unbound.
  EXPECT_FALSE(ui.container->HasBinding<AwardViewSettings>());
  EXPECT_EQ(LoadAwardViewSettings(std::filesystem::path(BW_ASSETS_DIR) / "settings" / "rating_award_views.json").Get(GiftType::Large).Prefab,
            "GiftBoxLarge");
}

}  // namespace
}  // namespace BW::Rating
