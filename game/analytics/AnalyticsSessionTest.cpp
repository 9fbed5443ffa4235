/*
 * Tests three parts of the analytics through the event log: the session count across pauses and
 * restarts, the user property that mirrors the coins wallet, and the crash key that lists the
 * latest selected nodes. The session tests move a simulated frame loop forward, so minutes in the
 * background cost no real waiting.
 */
#include "analytics/AnalyticsSession.h"

#include <gtest/gtest.h>

#include "analytics/AnalyticsTestRun.h"
#include "analytics/FirebaseService.h"
#include "analytics/InputCrashlytics.h"
#include "economy/FakeWalletService.h"
#include "engine/scene/Scene.h"

namespace BW::Analytics {
namespace {

using Lines = std::vector<std::string>;
using Testing::AnalyticsRun;

// Keeps the session start lines only; rfind with position 0 is a prefix test.
Lines SessionStarts(const AnalyticsRun& run) {
  Lines out;
  for (const std::string& line : run.AnalyticsLines())
    if (line.rfind("game_session_start", 0) == 0) out.push_back(line);
  return out;
}

// The two rows sit on either side of the limit, which is inclusive: 299 seconds keeps session 1,
// 300 starts session 2.
TEST(AnalyticsSession, ABackgroundOfFiveMinutesStartsARestoredSessionAndShorterOnesDoNot) {
  struct Case {
    double seconds;
    Lines expected;
    int stored;
  } cases[] = {
      {299, {"game_session_start session_count:long=1 session_type:string=new"}, 1},
      {300,
       {"game_session_start session_count:long=1 session_type:string=new",
        "game_session_start session_count:long=2 session_type:string=restored"},
       2},
  };
  for (const Case& c : cases) {
    AnalyticsRun run;
    run.Boot();
    run.Background(c.seconds);
    EXPECT_EQ(SessionStarts(run), c.expected) << c.seconds;
    EXPECT_EQ(run.save->LoadInt(AnalyticsSession::SaveKey, 0), c.stored);
    // Records carry the session number too, so the newest one must already show the new count.
    EXPECT_EQ(run.stack->log->Records().back().session, c.stored);
  }
}

// The pause of 400 seconds would be long enough, but it ends before Boot initializes the session,
// so the count stays at 1.
TEST(AnalyticsSession, EachStartCountsAndAPauseBeforeTheAnalyticsStartIsNotCounted) {
  AnalyticsRun run;
  run.Background(400);
  run.Boot();
  EXPECT_EQ(SessionStarts(run), Lines{"game_session_start session_count:long=1 session_type:string=new"});
  run.save->Save(AnalyticsSession::SaveKey, 41);
  // A second session object over the same store stands for the next app start: 41 is read and 42
  // is stored by the constructor alone. No lifecycle is needed for that.
  AnalyticsSession next(run.save, &run.loop, nullptr);
  EXPECT_EQ(next.Session(), 42);
  EXPECT_EQ(run.save->LoadInt(AnalyticsSession::SaveKey, 0), 42);
}

// Initialize sends the current 150, and the later change to 100 sends the property again.
TEST(CoinAnalyticsService, TheCoinsPropertyFollowsTheWallet) {
  AnalyticsRun run;
  run.Boot();
  auto wallets = std::make_shared<Economy::FakeWalletService>();
  auto coins = wallets->Put(Economy::WalletKey::Coins, 150);
  CoinAnalyticsService property(wallets, run.stack->firebaseService);
  property.Initialize();
  coins->Set(100);
  Lines values;
  for (const auto& r : run.stack->log->Records())
    if (r.kind == "user_property" && r.name == "coins") values.push_back(r.params.at(0).value);
  EXPECT_EQ(values, (Lines{"150", "100"}));
}

TEST(InputCrashlytics, TheKeyHoldsTheNewestSelectionsPathsNewestFirst) {
  engine::Scene scene;
  engine::Node& canvas = scene.CreateNode("Canvas");
  engine::Node& panel = scene.CreateNode("Panel", &canvas);
  engine::Node& button = scene.CreateNode("Button", &panel);
  // Depth -1 gives the full path from the root. Otherwise depth is the number of parents kept
  // above the node, and a leading .. marks the part cut off.
  for (const auto& [depth, path] : {std::pair{-1, "Canvas/Panel/Button"}, {1, "../Panel/Button"}, {0, "../Button"}}) {
    EXPECT_EQ(InputCrashlytics::GetObjectPath(&button, depth), path);
  }
  EXPECT_EQ(InputCrashlytics::GetObjectPath(nullptr, -1), "null");

  auto log = std::make_shared<sdk::analytics::EventLog>();
  auto crashlytics = std::make_shared<sdk::analytics::CrashlyticsSdk>(log);
  const engine::Node* selected = nullptr;
  // The lambda captures selected by reference, so assigning the variable below changes what the
  // next Update sees.
  InputCrashlytics input(crashlytics, [&] { return selected; }, nullptr);
  // Nothing has been selected yet, so the first null is no change and leaves the log empty.
  input.Update();
  EXPECT_TRUE(log->Records().empty());
  // Six selections are one more than the key holds, so B1 drops out of the list.
  for (int i = 1; i <= 6; ++i) {
    selected = &scene.CreateNode("B" + std::to_string(i), &panel);
    input.Update();
    input.Update();  // the same selection sets nothing
  }
  EXPECT_EQ(crashlytics->CustomKeys().at("lastInput"),
            "Canvas/Panel/B6, Canvas/Panel/B5, Canvas/Panel/B4, Canvas/Panel/B3, Canvas/Panel/B2");
  // Losing the selection counts as a change: null goes in front and B2 drops out.
  selected = nullptr;
  input.Update();
  EXPECT_EQ(crashlytics->CustomKeys().at("lastInput"),
            "null, Canvas/Panel/B6, Canvas/Panel/B5, Canvas/Panel/B4, Canvas/Panel/B3");
  // Six nodes and one null make seven records; the repeated updates add none.
  EXPECT_EQ(log->Records().size(), 7u);
}

}  // namespace
}  // namespace BW::Analytics
