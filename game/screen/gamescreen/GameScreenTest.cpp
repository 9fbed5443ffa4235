/*
 * Drives the real game screen through GameScene and checks what a player would notice: when a
 * level starts, when the old one is disposed, how a restart goes, which hint is offered and where
 * the start marker shows. Levels enter through the level starter or a restart, and time moves only
 * when a test steps frames, so the frame counts below are measured against a 0.2 s wait plus a 1 s
 * slide. Outcomes are read from the model, the screen and the journal that the test doubles share.
 */
#include "screen/gamescreen/GameScreen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gameplay/LevelText.h"
#include "screen/gamescreen/GameScreenTestSupport.h"

namespace BW::Screen {
namespace {

using Testing::GameScene;

// Compares whole lines, so "level 1" does not also count "level 10".
int Count(const Testing::Journal& journal, const std::string& line) {
  return static_cast<int>(std::count(journal.begin(), journal.end(), line));
}

// Plays the level's finish until the next level is on the game screen.
void UntilNextLevel(GameScene& game, int limit = 600) {
  // Holds just the address for comparison. The caller should keep the first model alive, or a new
  // one could land on the same address. Reaching the limit, 600 steps of 0.01 s or 6 s, is not
  // reported here; the caller has to assert the new level.
  const Gameplay::IGameModel* first = game.Screen()->GameModel().get();
  for (int i = 0; i < limit && game.Screen()->GameModel().get() == first; ++i) game.ui.Frames(1, 0.01);
}

TEST(GameScreen, TheFirstLevelIsFramedAtOnceAndTheNextSlidesInAfterAFifthOfASecondOverOneSecond) {
  GameScene game;
  game.Start();
  GameScreen& screen = *game.Screen();
  // Started inside StartGame: no slide for the first level of a run.
  EXPECT_EQ(game.Model().ResultType(), Gameplay::GameResultType::Started);
  EXPECT_EQ(screen.LevelsOnScreen(), 1u);
  EXPECT_TRUE(screen.HintButton().IsInteractable());
  EXPECT_EQ(std::count(game.feedback->raised.begin(), game.feedback->raised.end(), FeedbackType::LevelTransition), 0);

  // Shared ownership keeps the model readable after the screen has let go of it.
  const std::shared_ptr<Gameplay::IGameModel> first = screen.GameModel();
  first->Solve();
  UntilNextLevel(game);
  ASSERT_EQ(game.Model().LevelNumber(), 2);
  // The token is the test's witness for disposal: it becomes cancelled when the old model is
  // disposed.
  const engine::CancellationToken old = first->Cancellation();
  // While it slides in, the new level takes no swipe and no paid hint; the old one stays on screen.
  const auto sliding = [&] {
    EXPECT_EQ(screen.LevelsOnScreen(), 2u);
    EXPECT_FALSE(old.IsCancellationRequested());
    EXPECT_EQ(game.Model().ResultType(), Gameplay::GameResultType::None);
    EXPECT_FALSE(screen.HintButton().IsInteractable());
  };
  sliding();
  // The frame that started the level counts toward its 0.2 s wait and 1 s slide.
  game.ui.Frames(118, 0.01);
  sliding();
  // The starting frame and 118 more make 1.19 s, just short of 1.2 s. These two bring it to 1.21
  // s, so the pair of checks pins the length to within two frames.
  game.ui.Frames(2, 0.01);
  EXPECT_EQ(screen.LevelsOnScreen(), 1u) << "the old field went with its model";
  EXPECT_TRUE(old.IsCancellationRequested()) << "the old model is disposed once the slide is over";
  EXPECT_EQ(game.Model().ResultType(), Gameplay::GameResultType::Started);
  EXPECT_TRUE(screen.HintButton().IsInteractable());
  EXPECT_EQ(Count(game.journal, "analytics.TrackLevelStart level 2"), 1);
}

TEST(GameScreen, ARestartWaitsForItsInterstitialThenReopensTheSameLevelFresh) {
  GameScene game;
  // Set before the restart asks for its ad, so that show stays pending until Finish.
  game.ads->hold = true;
  game.Start();
  GameScreen& screen = *game.Screen();
  const std::shared_ptr<Gameplay::IGameModel> played = screen.GameModel();
  // One move is made so that the zero move count checked after the restart proves a fresh state.
  played->MoveBall({1, 0});
  game.Frames(30);
  screen.Navigation().OnRestart();
  EXPECT_EQ(Count(game.journal, "analytics.TrackRestart level 1"), 1);
  EXPECT_EQ(game.journal.back(), "ads.ShowInterstitial restart_use");
  game.Frames(30);
  EXPECT_EQ(screen.GameModel(), played) << "the restart waits for the interstitial";
  game.ads->Finish();
  // No frame is stepped after Finish: the waiting restart resumes and swaps the level within that
  // call.
  ASSERT_NE(screen.GameModel(), played);
  EXPECT_EQ(game.Model().LevelNumber(), 1);
  EXPECT_EQ(game.Model().GameLoadType(), Gameplay::LoadGameType::Restart);
  EXPECT_EQ(game.Model().State().MovesDone(), 0);
  EXPECT_EQ(screen.LevelsOnScreen(), 2u) << "the played field slides out as the fresh one slides in";
  EXPECT_EQ(game.feedback->raised.back(), FeedbackType::RestartLevel);

  // Until the fresh level has slid in and started, the restart button restarts nothing and says nothing.
  screen.Navigation().OnRestart();
  EXPECT_EQ(Count(game.journal, "analytics.TrackRestart level 1"), 1);
  // 80 frames at 60 a second are about 1.33 s, enough for the 1.2 s wait and slide.
  game.Frames(80);
  screen.Navigation().OnRestart();
  EXPECT_EQ(Count(game.journal, "analytics.TrackRestart level 1"), 2);
  game.ads->Finish();  // no show is left waiting when the scene goes
}

TEST(GameScreen, ARestartWhoseLevelCannotBeOpenedAgainKeepsTheLevelInPlay) {
  GameScene game;
  game.Start();
  GameScreen& screen = *game.Screen();
  const std::shared_ptr<Gameplay::IGameModel> played = screen.GameModel();
  // Switched on after Start, because the first level is opened through the same adapter.
  game.adapter->findNothing = true;
  screen.Navigation().OnRestart();
  game.Frames(5);
  ASSERT_EQ(screen.GameModel(), played);
  EXPECT_EQ(played->ResultType(), Gameplay::GameResultType::Started) << "the level goes on rather than stand still";
  EXPECT_TRUE(screen.HintButton().IsInteractable());
}

TEST(GameScreen, TheHintButtonOffersTheSkipOnLevelsWithAButtonOrAnX3TileAndTheArrowOnOthers) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    DirectionHintButton::HintType hint;
  };
  // The last row matters as much as the middle ones: sticky, corner and portal tiles must not turn
  // the hint into a skip.
  const Case cases[] = {
      {"plain", {"#####", "#S..#", "#####"}, DirectionHintButton::HintType::Direction},
      {"button", {"######", "#S.B.#", "######"}, DirectionHintButton::HintType::SkipLevel},
      {"x3", {"######", "#S.X.#", "#....#", "######"}, DirectionHintButton::HintType::SkipLevel},
      {"sticky, corner and portals", {"########", "#S.T.C.#", "#0....0#", "########"}, DirectionHintButton::HintType::Direction},
  };
  GameScene game;
  game.Start();
  auto starter = game.ui.container->Resolve<ILevelStarter>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    starter->Debug_TestLevel(Gameplay::LevelFromText(c.rows));
    // Read before a frame passes, as StartGame picks the type while the level has yet to slide in.
    EXPECT_EQ(game.Screen()->HintButton().CurrentHintType(), c.hint);
    // Lets the slide finish, 1.33 s against 1.2 s, so the cases don't overlap.
    game.Frames(80);
  }
}

TEST(GameScreen, TheStartCellMarkerShowsUnderTheBallUntilTheFirstMoveOfEachLevel) {
  GameScene game;
  game.Start();
  GameScreen& screen = *game.Screen();
  // Looked up anew at each use, since a new level brings its own field and a kept reference would
  // point into the old one.
  const auto marker = [&]() -> engine::Node& { return screen.GameField()->Field().StartPaintTile(); };
  const auto shownUnderTheBall = [&](const char* when) {
    SCOPED_TRACE(when);
    // The grid's y becomes the scene's z: cell (1, 2) expects the marker at (1, 0, 2).
    const Gameplay::GridVector cell = game.Model().Balls().front()->Cell();
    EXPECT_TRUE(marker().ActiveSelf());
    EXPECT_EQ(marker().LocalPosition(), glm::vec3(cell.x, 0, cell.y)) << "on the paint layer, under the first ball";
  };
  shownUnderTheBall("the first level");
  game.ui.container->Resolve<ILevelStarter>()->Debug_TestLevel(
      Gameplay::LevelFromText({"######", "#S...#", "#....#", "######"}));
  game.Frames(130);
  ASSERT_EQ(game.Model().ResultType(), Gameplay::GameResultType::Started);
  shownUnderTheBall("a level that slid in");

  struct Step {
    Gameplay::GridVector swipe;
    bool shown;
    const char* what;
  };
  // The order counts: the ball starts against the left wall, so the first swipe goes nowhere, the
  // second moves it and the third brings it back.
  for (const Step& step : {Step{{-1, 0}, true, "a swipe into the wall is no move"}, Step{{1, 0}, false, "the first move"},
                           Step{{-1, 0}, false, "a later move"}}) {
    SCOPED_TRACE(step.what);
    game.Model().MoveBall(step.swipe);
    // Checked at once and again a second later, so neither the swipe nor the end of the roll may
    // change the marker.
    EXPECT_EQ(marker().ActiveSelf(), step.shown);
    game.Frames(60);
    EXPECT_EQ(marker().ActiveSelf(), step.shown);
  }
  screen.Navigation().OnRestart();
  game.Frames(130);
  ASSERT_EQ(game.Model().GameLoadType(), Gameplay::LoadGameType::Restart);
  shownUnderTheBall("the restarted level");
}

TEST(GameScreen, StartingALevelUnderAnotherScreenReturnsToTheOneGameScreen) {
  GameScene game;
  game.ui.RegisterScreen("SettingsScreen");
  game.Start();
  // Kept to compare identity: the return must bring back this very screen, not a second one like
  // it.
  GameScreen* screen = game.Screen();
  ASSERT_TRUE(screen);
  game.ui.controller->StackScreen("SettingsScreen");
  game.Frames(30);
  ASSERT_EQ(game.Screen(), nullptr) << "the settings stand above the game";
  game.ui.container->Resolve<ILevelStarter>()->StartLatestLevel(Gameplay::LevelCategory::Regular);
  EXPECT_EQ(game.Screen(), screen);
  EXPECT_EQ(game.GameScreens(), 1);
  // With no game screen at all, one is spawned and the level starts from its spawn.
  game.Screen()->Close();
  // Gives the closing screen time to leave the scene, so the next Start has to spawn one.
  game.Frames(60);
  EXPECT_EQ(game.GameScreens(), 0);
  game.Start();
  ASSERT_TRUE(game.Screen());
  EXPECT_EQ(game.GameScreens(), 1);
  EXPECT_EQ(game.Model().ResultType(), Gameplay::GameResultType::Started);
}

}  // namespace
}  // namespace BW::Screen
