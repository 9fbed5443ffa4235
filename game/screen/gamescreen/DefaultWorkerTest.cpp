/*
 * Runs the level flow in a whole game scene with fake services and checks what the player and the
 * services see. The fakes write a line to a shared journal on each call, so a test can compare the
 * order of reports, payments, ads and popups. Finish solves the first level and plays the part of
 * the player, closing or pressing popups frame by frame until another model is on screen. The last
 * three tests use the scene directly, for repeated results, the level's start and the key's
 * flight.
 */
#include "screen/gamescreen/DefaultWorker.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "screen/gamescreen/GameScreenTestSupport.h"
#include "ui/GamePopupTemplates.h"
#include "ui/multiplier/RewardMultiplierPopup.h"
#include "engine/core/Log.h"
#include "gameplay/LevelText.h"

namespace BW::Screen {
namespace {

using Testing::GameScene;
using Testing::Journal;

// The game on its first level with the finish's popups in place; the player closes each popup as
// soon as it is open, and the journal notes each one.
struct Finish {
  Finish() {
    Ui::RegisterMultiplierTemplates(*game.ui.templates);
    for (const char* name : {"SafePopup", "LevelEndRatingPopup"}) game.ui.RegisterPopup(name);
    // Popups are noted in the same journal as the service calls, so their place among those calls
    // can be checked.
    opened = game.ui.controller->PopupOpened.Connect([this](const std::string& name) { game.journal.push_back("popup " + name); });
  }
  // Solves the level in play and runs its finish until the next level is on screen.
  void Run() {
    game.Start();
    // The failure is switched on only once the game is up, so it strikes the start of the next
    // level and not the first.
    game.starter->fail = failStarter;
    game.flow->flightWaitLimit = flightWaitLimit;
    // Drops the lines of the start, so what follows belongs to the finish.
    game.journal.clear();
    game.Model().Solve();
    const Gameplay::IGameModel* solved = game.Screen()->GameModel().get();
    // A different model on screen means that the next level has begun. When the starter fails the
    // model stays, and the loop runs through its 900 frames.
    for (int i = 0; i < 900 && game.Screen()->GameModel().get() == solved; ++i) {
      if (auto* popup = game.ui.controller->TopPopup()) {
        // Once false it stays false, so a single popup with live screen buttons fails the check.
        inputWhilePopup = inputWhilePopup && !game.Screen()->IsInputFromScreenEnabled();
        auto* multiplier = dynamic_cast<Ui::Multiply::RewardMultiplierPopup*>(popup);
        // Popups are closed straight away except the multiplier when a press is wanted. Its frames
        // count only while it is fully shown, and the equality makes the press happen once.
        if (!multiplyAfterFrames || !multiplier) {
          popup->Close();
        } else if (popup->IsShowed() && ++framesOpen == multiplyAfterFrames) {
          multiplier->multiplyButton->Press();  // the player takes the cursor's factor; the popup closes itself
        }
      }
      if (eachFrame) eachFrame();
      game.Frames(1);
    }
  }
  bool Saw(const std::string& line) const { return std::count(game.journal.begin(), game.journal.end(), line) > 0; }

  // Declared before the connection, so the connection is dropped while the popup controller still
  // exists.
  GameScene game;
  engine::ScopedConnection opened;
  bool inputWhilePopup = true;  // stays true while every popup found the screen's taps off
  bool failStarter = false;
  double flightWaitLimit = 10;
  std::function<void()> eachFrame;
  // When set, the multiplier popup is not closed: its multiply is pressed after that many frames.
  int multiplyAfterFrames = 0;
  int framesOpen = 0;
};

TEST(DefaultWorker, TheFinishReportsPaysShowsItsPopupsOneAfterAnotherAndStartsTheNextLevel) {
  Finish f;
  // League, bank and key deposit are all made ready together, so this one finish passes through
  // each optional part.
  f.game.rating->active = true;
  f.game.piggy->model.coins = 95;  // the level's 10 coins fill it
  f.game.keyDeposit->enabled = true;
  f.game.keyDeposit->count = 3;
  f.Run();
  const Journal expected = {
      "progress.NotifyLevelCompleted",
      "rating.NotifyLevelCompleted",
      "analytics.TrackLevelFinish level 1 1 10 1",  // the count already includes this level
      "piggy.AddCoins with star",
      "ads.ShowInterstitial level_finish",
      "shop.DismissIconMarker",
      "rating.ProcessRatingResults",
      "popup RewardMultiplierPopup",
      "analytics.TrackMoneyboxShow level 1 105 1",
      "rating.AddPlayerScore 1",
      "piggy.Break",
      "popup SafePopup",
      "popup LevelEndRatingPopup",
      "levelStarter.StartLatestLevel",
  };
  // Cut just after the starter's line, which leaves out what the next level writes when it starts.
  const Journal finish(f.game.journal.begin(), std::find(f.game.journal.begin(), f.game.journal.end(), "levelStarter.StartLatestLevel") + 1);
  EXPECT_EQ(finish, expected);
  EXPECT_TRUE(f.inputWhilePopup) << "the screen's buttons take no tap while the finish runs";
  EXPECT_EQ(f.game.Model().LevelNumber(), 2);
  EXPECT_TRUE(f.game.Screen()->IsInputFromScreenEnabled());
  // The popup was closed without a press, so the bank pays its plain 95 + 10.
  EXPECT_EQ(f.game.wallets->GetByKey("coins")->Count(), 105) << "the bank's coins reach the wallet";
  EXPECT_EQ(f.game.wallets->GetByKey("passed_levels")->Count(), 1);
  // The wallet is paid at once but the counter waits for the flying coins, hence the extra frames.
  f.game.Frames(300);
  EXPECT_EQ(f.game.Screen()->Navigation().CoinCounter()->Count(), 105) << "and the counter once they have flown";
}

TEST(DefaultWorker, AMultiplyPaysTheMultipliedBankAndReportsTheTapWithThePopupsResult) {
  Finish f;
  // The league stays off, so the bank's stars are 0 in the lines checked below.
  f.game.piggy->model.coins = 95;
  f.multiplyAfterFrames = 40;  // the first bank: multiplied without an ad
  f.Run();
  const auto tap = std::find_if(f.game.journal.begin(), f.game.journal.end(), [](const std::string& line) {
    // Matches only the beginning of the line, because the factor depends on where the cursor
    // stands at the press.
    return line.rfind("analytics.TrackMoneyboxMultiplyTap level 1 x", 0) == 0;
  });
  ASSERT_NE(tap, f.game.journal.end());
  const int coins = f.game.wallets->GetByKey("coins")->Count();
  // The plain bank is 95 + 10 = 105, so more than that means that the factor was applied.
  EXPECT_GT(coins, 105);
  // The tap must report the same coins as the wallet received, followed by 0 stars.
  EXPECT_NE(tap->find(" " + std::to_string(coins) + " 0"), std::string::npos) << *tap << " pays " << coins;
  // Comparing positions in the journal proves the order: shown, tapped, then broken.
  EXPECT_LT(std::find(f.game.journal.begin(), f.game.journal.end(), "analytics.TrackMoneyboxShow level 1 105 0"), tap);
  EXPECT_LT(tap, std::find(f.game.journal.begin(), f.game.journal.end(), "piggy.Break"));
}

TEST(DefaultWorker, WhichPopupsAFinishShowsFollowsTheLeagueTheBankTheRemoteSwitchAndTheKeys) {
  struct Case {
    const char* name;
    bool league, bankFull, multiplierOnly, depositEnabled;
    int keys;
    bool interstitial, multiplier, safe, leaguePopup;
  };
  // After the name come the four switches and the key count, then the expected interstitial,
  // multiplier, safe and league popup. The league popup needs both an active league and a full
  // bank, as the second and third rows show.
  const Case cases[] = {
      {"nothing on", false, false, false, false, 0, true, false, false, false},
      {"league, bank not full", true, false, false, false, 0, true, false, false, false},
      {"league, bank full", true, true, false, false, 0, true, true, false, true},
      {"bank full, no league", false, true, false, false, 0, true, true, false, false},
      {"multiplier-only ads, bank not full", false, false, true, false, 0, false, false, false, false},
      {"multiplier-only ads, bank full", false, true, true, false, 0, true, true, false, false},
      {"deposit full", false, false, false, true, 3, true, false, true, false},
      {"deposit not full", false, false, false, true, 2, true, false, false, false},
      {"deposit off with three keys", false, false, false, false, 3, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new game for each case, so no wallet, bank or journal carries over.
    Finish f;
    f.game.rating->active = c.league;
    // The level adds 10 coins, so 95 becomes a full bank and 0 becomes 10, which is not full.
    f.game.piggy->model.coins = c.bankFull ? 95 : 0;
    if (c.multiplierOnly) f.game.remote->Provider->Values["multiplier_only_interstitials"] = "true";
    f.game.keyDeposit->enabled = c.depositEnabled;
    f.game.keyDeposit->count = c.keys;
    f.Run();
    EXPECT_EQ(f.Saw("ads.ShowInterstitial level_finish"), c.interstitial);
    EXPECT_EQ(f.Saw("popup RewardMultiplierPopup"), c.multiplier);
    // The bank is broken exactly when its popup is shown; otherwise the coins stay for a later
    // level.
    EXPECT_EQ(f.Saw("piggy.Break"), c.multiplier);
    EXPECT_EQ(f.Saw("popup SafePopup"), c.safe);
    EXPECT_EQ(f.Saw("popup LevelEndRatingPopup"), c.leaguePopup);
    EXPECT_EQ(f.Saw(std::string("analytics.TrackLevelFinish level 1 1 10 ") + (c.league ? "1" : "0")), true);
    EXPECT_EQ(f.Saw(std::string("piggy.AddCoins ") + (c.league ? "with star" : "no star")), true);
    EXPECT_EQ(f.game.Model().LevelNumber(), 2);
  }
}

TEST(DefaultWorker, AFailingStepIsLoggedAndTheFinishGoesOnToTheNextLevelWithTheScreensInputOn) {
  struct Case {
    const char* name;
    bool resultsFail, starterFails;
  };
  for (const Case c : {Case{"the league results", true, false}, Case{"the level starter", false, true}}) {
    SCOPED_TRACE(c.name);
    // The sink is in place before the game is built and the previous one is put back after each
    // case, so other tests log as before.
    auto log = std::make_shared<engine::CapturingLogSink>();
    auto previous = engine::SetLogSink(log);
    Finish f;
    f.game.rating->failResults = c.resultsFail;
    f.failStarter = c.starterFails;
    f.Run();
    // The journal holds this line even when the starter fails, as the call itself is still made.
    EXPECT_TRUE(f.Saw("levelStarter.StartLatestLevel"));
    EXPECT_TRUE(f.game.Screen()->IsInputFromScreenEnabled()) << "the player is never left without buttons";
    EXPECT_TRUE(log->Contains("Level finish:", engine::LogLevel::Error)) << "the failure is logged";
    // With a failing starter there is no second level to look for, so the number is checked only
    // in the other case.
    if (c.resultsFail) {
      EXPECT_EQ(f.game.Model().LevelNumber(), 2) << "the next level starts all the same";
    }
    engine::SetLogSink(previous);
  }
}

TEST(DefaultWorker, CoinFlightsThatNeverStopHoldTheSafeBackOnlyUntilTheWaitsLimit) {
  auto log = std::make_shared<engine::CapturingLogSink>();
  auto previous = engine::SetLogSink(log);
  Finish f;
  f.game.keyDeposit->enabled = true;
  f.game.keyDeposit->count = 3;
  // Cut from 10 s to 1 s, so that the wait runs out well within the frames Run allows.
  f.flightWaitLimit = 1;
  // A new coin flight every frame: the HUD always has one under way.
  f.eachFrame = [&] {
    // Launched before every frame step and worth 0 coins, so a flight is active at each poll while
    // the wallet is left alone.
    if (GameScreen* screen = f.game.Screen()) screen->Navigation().FlyCounterCoins()->Fly(0, {0, 0, 0}).Forget();
  };
  f.Run();
  EXPECT_TRUE(f.Saw("popup SafePopup"));
  EXPECT_EQ(f.game.Model().LevelNumber(), 2);
  EXPECT_TRUE(log->Contains("coin flights still running after 1 s", engine::LogLevel::Warning));
  engine::SetLogSink(previous);
}

TEST(DefaultWorker, ALevelsResultIsHandledOnceHoweverOftenTheModelReportsIt) {
  GameScene game;
  game.Start();
  game.journal.clear();
  game.Model().Solve();
  // Raised right after the solve, while the first finish is still under way.
  game.Model().GameOver.Raise();  // a second report, as the service menu's complete would send
  // A few frames are enough, because progress and the passed level are recorded before the finish
  // first waits.
  game.Frames(5);
  EXPECT_EQ(std::count(game.journal.begin(), game.journal.end(), "progress.NotifyLevelCompleted"), 1);
  EXPECT_EQ(game.wallets->GetByKey("passed_levels")->Count(), 1);
}

TEST(DefaultWorker, ALevelStartStartsTheModelThenReportsItShowsTheContentBarAndAsksForARating) {
  GameScene game;
  // Set before the start, because the content bar receives the count as the level starts.
  game.wallets->GetByKey("passed_levels")->Set(4);
  game.Start();
  EXPECT_EQ(game.journal, (Journal{"analytics.TrackLevelStart level 1", "contentBar.Trigger 4", "rateUs.TryShowRateUs"}));
  EXPECT_EQ(game.Model().ResultType(), Gameplay::GameResultType::Started);
}

TEST(DefaultWorker, TheKeyCounterWaitsForTheKeysFlightAndLetsGoHoweverTheFlightEnds) {
  // The flight ends in two ways, by arriving or by losing its field, and the counter must be
  // released in both.
  for (const bool fieldGoesFirst : {false, true}) {
    SCOPED_TRACE(fieldGoesFirst ? "the field is destroyed mid-flight" : "the key arrives");
    Testing::GameSceneOptions options;
    options.keysOn = true;
    GameScene game(options);
    game.Start();
    game.ui.container->Resolve<ILevelStarter>()->Debug_TestLevel(Gameplay::LevelFromText({"########", "#S.....#", "########"}));
    // Gives the test level time to replace the first one before its model is read.
    game.Frames(80);
    ASSERT_TRUE(game.Model().KeyPosition()) << "the corridor carries the key";
    Economy::KeyCounter& counter = *game.Screen()->Navigation().KeyCounter();
    game.journal.clear();
    // The key is collected within this call: the freeze and the journal lines are checked before
    // another frame runs.
    game.Model().MoveBall({1, 0});
    EXPECT_TRUE(counter.IsFrozen()) << "the counter keeps the old count while the key flies";
    ASSERT_GE(game.journal.size(), 2u);
    EXPECT_EQ(Journal(game.journal.begin(), game.journal.begin() + 2), (Journal{"keys.CollectKey 1", "keys.Add 1"}));
    // Removes the field while the key is in the air, so the flight ends without an arrival.
    if (fieldGoesFirst) game.ui.scene.Destroy(game.Screen()->GameField()->FieldNode());
    // Two frames are enough for the destroyed field to go, while a whole flight is given 120.
    game.Frames(fieldGoesFirst ? 2 : 120);
    EXPECT_FALSE(counter.IsFrozen());
  }
}

}  // namespace
}  // namespace BW::Screen
