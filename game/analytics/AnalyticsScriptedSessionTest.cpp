// A scripted headless session through the real game model and the real analytics, over one data
// directory that survives a kill: its whole event log must equal the reviewed golden file. The data
// directory is left in the build tree, so `./dev events --data <it>` shows the same session.

#include <algorithm>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "analytics/AdInfos.h"
#include "analytics/AnalyticsTestRun.h"
#include "analytics/FirebaseService.h"
#include "economy/FakeWalletService.h"
#include "engine/testing/TempDirectory.h"
#include "gameplay/ProgressStorage.h"
#include "gameplay/UserProgressService.h"
#include "sdk/analytics/EventLogText.h"

namespace BW::Analytics {
namespace {

using Testing::AnalyticsRun;

AdShowInfo Revenue(const char* format, double revenue, const char* placement, const Gameplay::IGameModel& level) {
  AdShowInfo info;
  info.Revenue = revenue;
  info.Currency = "USD";
  info.Placement = placement;
  info.AdFormat = format;
  info.Network = "simnet";
  info.AdUnitIdentifier = std::string("unit_") + format;
  info.Mediation = "max";
  // What the ads bridge adds: the last loaded level, and the fill's waterfall.
  info.AdditionalParameters = {{"level_id", level.LevelId()}, {"position", std::to_string(level.LevelNumber())},
                               {"mode", std::string("main")}};
  for (const AnalyticParameter& p : WaterfallParameters{{"wf_main", "wf_test_b", 120, "simnet", 45}}.GetWaterfallParameters())
    info.AdditionalParameters.push_back(p);
  return info;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(AnalyticsScriptedSession, TheWholeEventLogMatchesTheGoldenFile) {
  const std::filesystem::path dir = std::filesystem::path(BW_BINARY_DIR) / "testdata" / "analytics-scripted-session";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    AnalyticsRun run(dir);
    run.Boot();
    run.StartLevel(9);
    run.Wait(2.5);
    run.Moves("RLR");
    run.Wait(8);
    run.Service().TrackHintUse(*run.model, Gameplay::HintType::Direction);
    run.Wait(4);
    run.Background(30);
    run.Wait(3.2);
  }  // killed in the middle of the level
  {
    AnalyticsRun run(dir);
    Gameplay::UserProgressService progress(std::make_shared<Gameplay::ProgressStorage>(run.save));
    progress.DebugSetCurrentProgressData(9);
    auto wallets = std::make_shared<Economy::FakeWalletService>();
    auto coins = wallets->Put(Economy::WalletKey::Coins, 150);
    CoinAnalyticsService coinProperty(wallets, run.stack->firebaseService);

    run.Boot();
    coinProperty.Initialize();
    run.StartLevel(9);
    run.Wait(5);
    run.Moves("RDL");
    ASSERT_EQ(run.model->ResultType(), Gameplay::GameResultType::Complete);
    progress.NotifyLevelCompleted(Gameplay::LevelCategory::Regular);
    run.Service().TrackLevelFinish(*run.model, progress.GetAllCompletedLevelsCount(), 10, 0);

    run.Service().TrackRevenue(Revenue("banner", 0.00042, "gameplay_bottom", *run.model));
    run.Service().TrackRevenue(Revenue("interstitial", 0.0125, "level_finish", *run.model));
    run.Service().TrackRevenue(Revenue("rewarded", 0.031, "shop_coins", *run.model));
    AdFailInfo failed;
    failed.Placement = "hint";
    failed.Reason = "Unknown";
    failed.ErrorCode = -5001;
    failed.AdFormat = "rewarded";
    failed.Network = "simnet";
    failed.AdUnitName = "unit_rewarded";
    failed.Mediation = "max";
    run.Service().TrackAdNotShown(failed);
    coins->Set(100);
    run.Background(300);
  }

  const std::string actual = sdk::analytics::FormatEventTable(sdk::analytics::ReadEventLog(sdk::analytics::EventLogPath(dir)));
  const std::filesystem::path golden = std::filesystem::path(BW_SOURCE_DIR) / "game/analytics/testdata/scripted_session.txt";
  if (std::getenv("BW_UPDATE_GOLDEN")) std::ofstream(golden) << actual;
  EXPECT_EQ(actual, ReadFile(golden)) << "this run's log: ./dev events --data " << dir.string();
}

// Each restart sends what the level before the kill left, once; a later restart sends nothing more.
TEST(AnalyticsScriptedSession, AKilledLevelIsReportedOnceAtTheNextStartBeforeTheSessionStart) {
  engine::testing::TempDirectory dir;
  {
    AnalyticsRun run(dir.Path());
    run.Boot();
    run.StartLevel(4);
    run.Wait(12.3);
    run.Service().TrackHintUse(*run.model, Gameplay::HintType::ExtraBalls);
    run.Wait(0.4);
  }
  const auto stats = [](const AnalyticsRun& run) {
    std::vector<std::string> out;
    for (const auto& r : run.stack->log->Records())
      if (r.name == "level_stats" || r.name == "game_session_start") out.push_back(r.name);
    return out;
  };
  AnalyticsRun second(dir.Path());
  second.Boot();
  EXPECT_EQ(stats(second), (std::vector<std::string>{"level_stats", "game_session_start"}));
  const auto& records = second.stack->log->Records();
  const auto flushed = *std::find_if(records.begin(), records.end(), [](const auto& r) { return r.name == "level_stats"; });
  EXPECT_EQ(flushed.params[1].value, "5");   // position
  EXPECT_EQ(flushed.params[3].value, "12");  // time_spent: the last autosave, a second at most behind
  EXPECT_EQ(flushed.params[4].value, "1");   // hints_used

  AnalyticsRun third(dir.Path());
  third.Boot();
  EXPECT_EQ(stats(third), (std::vector<std::string>{"game_session_start"}));
}

}  // namespace
}  // namespace BW::Analytics
