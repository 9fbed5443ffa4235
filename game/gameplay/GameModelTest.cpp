/*
 * Checks the move rule, the order of events, the tile effects and the shutdown of the game model
 * on small levels drawn as text, where the last row of a picture is y = 0. A test either plays
 * whole swipes with Moves and looks at what they leave, or calls MoveBall and later Settle, to see
 * the moment between the start of a slide and its end. EventLog records signals where their order
 * or number matters.
 */
#include "gameplay/GameModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "gameplay/GameplayTestFixture.h"

namespace BW::Gameplay {
namespace {

using Testing::Play;
using Rows = std::vector<std::string>;

// Swipes settled one after another, from a picture to the picture they leave ('@' ball 0, 'o'
// other balls, '+' painted, '.' still empty).
struct MoveCase {
  const char* name;
  Rows start;
  std::vector<int> draws;  // scripted shuffle draws for x3 tiles
  std::string moves;
  Rows expected;
  bool complete;
  int movesDone;
};

TEST(MoveRule, SwipesEndWhereTheRulesSay) {
  // In #.S.o..# a swipe Right sends the ball at x = 4 to 6, then ball 0 to 5; in the other order
  // ball 0 would stop at 3. In the ring, ball 0 goes from (2, 1) by (3, 1), (3, 3), (1, 3) and (1,
  // 1) back to (3, 1), where Up has been used, so it stays. With facing portals the repeated step
  // is Right from (1, 1).
  const std::vector<MoveCase> cases = {
      {"slides to the wall", {"######", "#S...#", "######"}, {}, "R", {"######", "#+++@#", "######"}, true, 1},
      {"up and down",
       {"####", "#..#", "#S.#", "####"}, {}, "URD",
       {"####", "#++#", "#+@#", "####"}, true, 3},
      {"front ball moves first to the right",
       {"########", "###o####", "########", "#.S.o..#", "########"}, {}, "R",
       {"########", "###o####", "########", "#.+++@o#", "########"}, false, 1},
      {"front ball moves first to the left",
       {"########", "###o####", "########", "#.S.o..#", "########"}, {}, "L",
       {"########", "###o####", "########", "#@o++..#", "########"}, false, 1},
      {"sticky stops a slide with free cells ahead", {"#######", "#S.T..#", "#######"}, {}, "R",
       {"#######", "#++@..#", "#######"}, false, 1},
      {"corner turns, sticky stops, solved in four",
       {"######", "#.T..#", "#.##.#", "#S..C#", "######"}, {}, "RLLD",
       {"######", "#++++#", "#+##+#", "#@+++#", "######"}, true, 4},
      {"corner whose turn is blocked keeps the ball", {"#####", "#####", "#S.C#", "#####"}, {}, "R",
       {"#####", "#####", "#++@#", "#####"}, true, 1},
      {"portal jump onto a blocked exit", {"#######", "#S.0#0#", "#######"}, {}, "R",
       {"#######", "#+++#@#", "#######"}, true, 1},
      {"portal continues the slide", {"#########", "#S0###0.#", "#########"}, {}, "R",
       {"#########", "#++###+@#", "#########"}, true, 1},
      {"unpaired portal only stops", {"#######", "#S.1..#", "#######"}, {}, "R",
       {"#######", "#++@..#", "#######"}, false, 1},
      {"facing portals end the chain", {"#######", "#0S.0.#", "#######"}, {}, "R",
       {"#######", "#@+++.#", "#######"}, false, 1},
      {"a ring of corners ends the chain",
       {"#######", "#C.C###", "#.#.#.#", "#CSC###", "#######"}, {}, "R",
       {"#######", "#+++###", "#+#+#.#", "#++@###", "#######"}, false, 1},
      {"front ball moves first up",
       {"#####", "#.###", "#.#o#", "#o###", "#.###", "#S###", "#####"}, {}, "U",
       {"#####", "#o###", "#@#o#", "#+###", "#+###", "#+###", "#####"}, true, 1},
      {"front ball moves first down",
       {"#####", "#S###", "#.#o#", "#o###", "#.###", "#.###", "#####"}, {}, "D",
       {"#####", "#+###", "#+#o#", "#+###", "#@###", "#o###", "#####"}, true, 1},
      {"x3 adds two balls and the slide goes on", {"#######", "#S.X..#", "#######"}, {0, 2}, "R",
       {"#######", "#o++@o#", "#######"}, true, 1},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    Play play(c.start);
    // Queued before the swipe, since the x3 tile draws during it. For {0, 2} the free cells are x
    // = 1, 2, 4, 5: draw 0 takes 1, then draw 2 takes the third of 2, 4, 5, which is 5. Ball 0
    // goes on from 3 and stops at 4.
    for (int d : c.draws) play.random->QueueInt(d);
    play.Moves(c.moves);
    EXPECT_EQ(play.Picture(), c.expected);
    EXPECT_EQ(play.model->ResultType() == GameResultType::Complete, c.complete);
    // A whole chain counts as one move, so the portal and ring cases expect 1.
    EXPECT_EQ(play.model->State().MovesDone(), c.movesDone);
    EXPECT_FALSE(play.driver->IsSliding());
    EXPECT_FALSE(play.model->IsAnyBallMoving());
  }
}

// Records model and ball events in the order they are raised.
struct EventLog {
  std::vector<std::string> events;
  engine::ConnectionBag connections;

  // The handlers hold a pointer to this log, so it must stay in place while they are connected.
  // Balls added later show up only through the model's signals, because WatchBall runs just for
  // those present now.
  void Watch(GameModel& model) {
    connections += model.MoveDone.Connect([this] { events.push_back("MoveDone"); });
    connections += model.GameOver.Connect([this] { events.push_back("GameOver"); });
    connections += model.GameRestarted.Connect([this] { events.push_back("GameRestarted"); });
    connections += model.DirectionHintActivated.Connect([this] { events.push_back("DirectionHintActivated"); });
    connections += model.ExtraBallsAdded.Connect([this] { events.push_back("ExtraBallsAdded"); });
    connections += model.BallAdded.Connect([this](BallModel& b) { events.push_back("BallAdded " + std::to_string(b.Id())); });
    connections += model.KeyCollected.Connect([this](BallModel& b) { events.push_back("KeyCollected " + std::to_string(b.Id())); });
    for (const auto& ball : model.Balls()) WatchBall(*ball);
  }
  // The id is captured by value, because the handlers run after this function has returned.
  void WatchBall(BallModel& ball) {
    const std::string id = std::to_string(ball.Id());
    connections += ball.MoveTriggered.Connect(
        [this, id](GridVector, GridVector to) { events.push_back("MoveTriggered " + id + " " + ToString(to)); });
    connections += ball.MovedThroughCell.Connect([this, id](GridVector c) { events.push_back("Through " + id + " " + ToString(c)); });
    connections += ball.MoveTweenFinished.Connect([this, id] { events.push_back("TweenFinished " + id); });
    connections += ball.Translated.Connect([this, id] { events.push_back("Translated " + id); });
    connections += ball.MoveCompleted.Connect([this, id] { events.push_back("MoveCompleted " + id); });
  }
  int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

// The false argument leaves the model unstarted, hence the result type None. The + at (3, 1) is
// painted in the level itself and so is not among the Empty cells.
TEST(GameModel, NewModelHasBallZeroOnPaintedStart) {
  Play play({"######", "#S.+.#", "######"}, false, {0, LevelCategory::Regular, LevelMarker::Hard});
  const GameModel& model = *play.model;
  ASSERT_EQ(model.Balls().size(), 1u);
  EXPECT_EQ(model.Balls()[0]->Id(), 0);
  EXPECT_EQ(model.Balls()[0]->Cell(), (GridVector{1, 1}));
  EXPECT_EQ(model.State().Cells().At(1, 1), FieldCell::Filled);
  EXPECT_EQ(model.State().LeftEmptyCells(), 2);  // three Empty in the file, the start painted
  EXPECT_EQ(model.ResultType(), GameResultType::None);
  EXPECT_EQ(model.GameLoadType(), LoadGameType::New);
  EXPECT_EQ(model.LevelNumber(), 1);
  EXPECT_TRUE(model.IsHardLevel());
  EXPECT_FALSE(model.IsBonusLevel());
  EXPECT_FALSE(model.KeyPosition().has_value());
}

// Before Start the calls may neither change state nor raise an event; after it the hint and the
// restart go through.
TEST(GameModel, OnlyStartedModelTakesPlayerActions) {
  Play play({"#######", "#S.X..#", "#######"}, false);
  GameModel& model = *play.model;
  EventLog log;
  log.Watch(model);

  model.MoveBall(GridVector::Right);
  model.AddExtraBalls();
  model.ActivateDirectionHint();
  model.Restart();
  play.driver->Settle();
  EXPECT_TRUE(log.events.empty());
  EXPECT_EQ(model.Balls()[0]->Cell(), (GridVector{1, 1}));
  EXPECT_FALSE(model.State().DirectionHintActivated());
  EXPECT_EQ(model.State().MovesDone(), 0);

  model.Start();
  model.ActivateDirectionHint();
  EXPECT_TRUE(model.State().DirectionHintActivated());
  model.Restart();
  // Restart goes back to None, so the model needs another Start before it takes a swipe.
  EXPECT_EQ(model.ResultType(), GameResultType::None);
  EXPECT_EQ(log.events, (std::vector<std::string>{"DirectionHintActivated", "GameRestarted"}));
}

// Complete is final: a second Solve raises no further GameOver, and Start, Restart and MoveBall
// leave the model as it is.
TEST(GameModel, SolveCompletesOnceAndStartNeverRevivesIt) {
  Play play({"######", "#S...#", "######"}, false);
  GameModel& model = *play.model;
  EventLog log;
  log.Watch(model);
  model.Solve();  // from None, as a skip used during the entry transition
  EXPECT_EQ(model.ResultType(), GameResultType::Complete);
  model.Solve();
  model.Start();
  model.Restart();
  EXPECT_EQ(model.ResultType(), GameResultType::Complete);
  EXPECT_EQ(log.events, (std::vector<std::string>{"GameOver"}));
  model.MoveBall(GridVector::Right);
  EXPECT_EQ(model.Balls()[0]->Cell(), (GridVector{1, 1}));

  Play started({"######", "#S...#", "######"});
  started.model->Start();  // a second Start changes nothing
  EXPECT_EQ(started.model->ResultType(), GameResultType::Started);
}

// In the first level the jump leads to a cell walled on its right, so the floor left of the start
// stays unpainted and the level open. In the second the slide covers the last Empty cells;
// painting is done when a slide begins, so GameOver comes inside MoveBall, before the driver has
// moved the ball.
TEST(GameModel, CompletingSwipeRaisesMoveDoneThenGameOverBeforeAnySlideEnds) {
  Play play({"#######", "#.S..0#", "##0####", "#######"});
  EventLog log;
  log.Watch(*play.model);
  play.model->MoveBall(GridVector::Right);
  // The swipe is settled and counted, but its slide has not ended inside the call.
  EXPECT_EQ(log.events, (std::vector<std::string>{"MoveTriggered 0 (5, 2)", "MoveDone"}));
  EXPECT_TRUE(play.model->Balls()[0]->IsMoveTweenActive());
  play.driver->Settle();
  EXPECT_EQ(log.Count("GameOver"), 0);  // (1,1) is still empty

  Play completing({"######", "#S...#", "######"});
  EventLog log2;
  log2.Watch(*completing.model);
  completing.model->MoveBall(GridVector::Right);
  EXPECT_EQ(log2.events, (std::vector<std::string>{"MoveTriggered 0 (4, 1)", "MoveDone", "GameOver"}));
  completing.driver->Settle();
  EXPECT_EQ(log2.events.back(), "MoveCompleted 0");
  EXPECT_EQ(log2.Count("GameOver"), 1);
}

// The first slide paints (2, 1) and (3, 1), which leaves the portal at (5, 1) and the cell (6, 1).
// Completion therefore falls in the middle of the chain, during Settle and not inside MoveBall.
TEST(GameModel, LevelCompletedByPortalJumpRaisesGameOverOnceAndStopsTheChain) {
  Play play({"########", "#S.0#0.#", "########"});
  EventLog log;
  log.Watch(*play.model);
  play.model->MoveBall(GridVector::Right);
  play.driver->Settle();
  EXPECT_EQ(log.Count("GameOver"), 1);
  EXPECT_EQ(log.Count("MoveDone"), 1);
  // The jump painted the partner; the continuation Right painted (6,1) and completed the level.
  EXPECT_EQ(play.model->Balls()[0]->Cell(), (GridVector{6, 1}));
  EXPECT_EQ(play.model->ResultType(), GameResultType::Complete);
  // The jump reports its own cell; the next slide completes the level when it begins; its end on
  // a plain cell still reports MoveCompleted.
  EXPECT_EQ(log.events, (std::vector<std::string>{"MoveTriggered 0 (3, 1)", "MoveDone", "Through 0 (2, 1)",
                                                  "Through 0 (3, 1)", "TweenFinished 0", "Translated 0",
                                                  "Through 0 (5, 1)", "MoveTriggered 0 (6, 1)", "GameOver",
                                                  "Through 0 (6, 1)", "TweenFinished 0", "MoveCompleted 0"}));
}

TEST(GameModel, SlideEndsOnTilesWriteTheirConsoleLine) {
  struct Case {
    Rows picture;
    std::string line;
  };
  // The corner has walls above, right and below, so two types would fit; TopRight is preferred to
  // BottomRight.
  const std::vector<Case> cases = {
      {{"#####", "#S.X#", "#####"}, "Ball at X3 tile (3, 1)"},
      {{"#####", "#####", "#S.C#", "#####"}, "Ball at corner TopRight"},
      {{"#######", "#S.3#3#", "#######"}, "Portal 3 at (3, 1) > (5, 1)"},
  };
  for (const Case& c : cases) {
    auto sink = std::make_shared<engine::CapturingLogSink>();
    engine::ScopedLogSink scoped(sink);
    Play play(c.picture);
    play.Moves("R");
    std::vector<std::string> lines;
    for (const auto& entry : sink->Entries())
      if (entry.level == engine::LogLevel::Info) lines.push_back(entry.message);
    EXPECT_EQ(lines, std::vector<std::string>{c.line});
  }
}

// The start is walled in on all four sides. The floor cell at (3, 1) keeps the level unsolved, so
// the swipes fail for lack of a path and not because the level is over.
TEST(GameModel, SwipeThatMovesNoBallCountsNothing) {
  Play play({"#####", "#S#.#", "#####"});
  EventLog log;
  log.Watch(*play.model);
  for (GridVector d : kDirections) play.model->MoveBall(d);
  EXPECT_TRUE(log.events.empty());
  EXPECT_EQ(play.model->State().MovesDone(), 0);
}

// The driver does not run here: what is asserted happens inside MoveBall. Event 0 is MoveTriggered
// and event 1 the key, though the ball has yet to pass (3, 1).
TEST(GameModel, KeyIsTakenWhenTheSlideBegins) {
  Play play({"######", "#S...#", "######"});
  play.model->InitKey({3, 1});
  EventLog log;
  log.Watch(*play.model);
  play.model->MoveBall(GridVector::Right);
  EXPECT_EQ(log.events[1], "KeyCollected 0");
  EXPECT_EQ(log.Count("Through 0 (3, 1)"), 0);
  EXPECT_FALSE(play.model->KeyPosition().has_value());
  // Collecting clears the position but not this flag.
  EXPECT_TRUE(play.model->HasInitialKey());
}

// The list starts at the bottom row, which leaves (2, 3) as the third portal, without a partner.
// If (5, 1) led to (2, 3), the swipe Left would end at (1, 3).
TEST(GameModel, ThreePortalsOfOneIdPairTheFirstTwoBothWays) {
  // Portals with Id 4 at (2,1), (5,1) and (2,3), listed in that row order.
  Play play({"########", "#.4....#", "#.######", "#S4##4.#", "########"});
  play.Moves("R");
  EXPECT_EQ(play.model->Balls()[0]->Cell(), (GridVector{6, 1}));  // first -> second, then on to the wall
  play.Moves("L");
  // From (6,1) Left into the second portal (5,1), out of the first (2,1), on to (1,1).
  EXPECT_EQ(play.model->Balls()[0]->Cell(), (GridVector{1, 1}));
}

// The slide paints the last cells when it begins, so the level is Complete before the ball reaches
// the tile. The tile is still removed when the slide ends, but the chain stops there: no balls
// and, unlike an end on a plain cell, no MoveCompleted.
TEST(GameModel, AfterCompletionAnX3EndCollectsButAddsNoBall) {
  Play play({"#####", "#S.X#", "#####"});
  EventLog log;
  log.Watch(*play.model);
  play.Moves("R");
  EXPECT_EQ(play.model->ResultType(), GameResultType::Complete);
  EXPECT_TRUE(play.model->X3Tiles().empty());
  EXPECT_EQ(play.model->Balls().size(), 1u);
  EXPECT_EQ(log.Count("ExtraBallsAdded"), 0);
  EXPECT_EQ(log.Count("MoveCompleted 0"), 0);  // the chain was cut by completion
}

// One call adds up to two balls, but here a single cell is free. The new ball paints it and so
// solves the level, which puts GameOver after the key and ExtraBallsAdded.
TEST(GameModel, ExtraBallsTakeAtMostTheFreeCellsAndCanTakeTheKey) {
  // Balls on three of four floor cells: exactly one ball is added, on the last one, with the key.
  Play play({"######", "#Soo.#", "######"});
  play.model->InitKey({4, 1});
  EventLog log;
  log.Watch(*play.model);
  play.model->AddExtraBalls();
  ASSERT_EQ(play.model->Balls().size(), 4u);
  EXPECT_EQ(play.model->Balls()[3]->Cell(), (GridVector{4, 1}));
  EXPECT_EQ(log.events, (std::vector<std::string>{"BallAdded 3", "KeyCollected 3", "ExtraBallsAdded", "GameOver"}));
  EXPECT_EQ(play.model->State().ExtraBallsUsedCount(), 2);  // the fixture's own call counted once

  // An x3 tile: every free floor cell is a candidate (the pocket at (2,3) keeps the level open).
  Play x3({"#####", "##.##", "#####", "#S.X#", "#####"});
  x3.model->InitKey({1, 1});
  EventLog log2;
  log2.Watch(*x3.model);
  x3.random->QueueInt(1);  // [(1,1), (2,1), (2,3)] -> (2,1) first, then (1,1)
  x3.Moves("R");
  ASSERT_EQ(x3.model->Balls().size(), 3u);
  EXPECT_EQ(x3.model->Balls()[1]->Cell(), (GridVector{2, 1}));
  EXPECT_EQ(x3.model->Balls()[2]->Cell(), (GridVector{1, 1}));
  const std::vector<std::string> expected{"BallAdded 1", "BallAdded 2", "KeyCollected 2", "ExtraBallsAdded",
                                          "MoveCompleted 0"};
  // Looks for the expected events as one unbroken run and ignores the slide events before it.
  // MoveCompleted follows because ball 0 stands against the wall at (4, 1) and cannot go on.
  auto it = std::search(log2.events.begin(), log2.events.end(), expected.begin(), expected.end());
  EXPECT_NE(it, log2.events.end()) << ::testing::PrintToString(log2.events);
  EXPECT_EQ(x3.random->IntCalls().size(), 3u);  // one draw per candidate
  EXPECT_EQ(x3.model->ResultType(), GameResultType::Started);
}

// The token is taken before Dispose and must still see the cancellation; a second Dispose has to
// be harmless.
TEST(GameModel, DisposeCancelsTheTokenOnce) {
  Play play({"#####", "#S..#", "#####"});
  auto token = play.model->Cancellation();
  EXPECT_FALSE(token.IsCancellationRequested());
  play.model->Dispose();
  play.model->Dispose();
  EXPECT_TRUE(token.IsCancellationRequested());
}

// The engine still calls, for the rest of a frame phase or signal raise, the handlers it started
// with. A level closed from a ticker that runs before the level's own (as the task ending the
// pause after a solved level does) must not be reached by them: not by its button drops (Tasks),
// not by its slides (Tweens).
TEST(GameModel, LevelClosedInsideAFramePhaseIsNotCalledByIt) {
  for (const engine::FramePhase phase : {engine::FramePhase::Tasks, engine::FramePhase::Tweens}) {
    SCOPED_TRACE(static_cast<int>(phase));
    engine::FrameLoop loop;
    std::unique_ptr<GameModel> model;
    std::unique_ptr<SlideDriver> driver;
    bool close = false;
    // Added before the model and driver exist, so that it runs ahead of their tickers in the same
    // phase. It does nothing until close is set, once a slide and a button timer are under way.
    auto closer = loop.AddTicker(phase, [&](const engine::FrameTime&) {
      if (!close) return;
      driver.reset();
      model.reset();
    });
    auto options = std::make_shared<ServiceMenu::DebugOptions>();
    model = std::make_unique<GameModel>(LevelFromText({"#######", "##.####", "#######", "#S.B..#", "#######"}),
                                        GameModelInitData{},
                                        GameModelServices{std::make_shared<engine::ScriptedRandom>(), &loop, options});
    driver = std::make_unique<SlideDriver>(*model, loop, options);
    model->Start();
    model->MoveBall(GridVector::Right);
    loop.Step(0.07);  // the ball is past the button, which is up; the slide runs until 0.097 s
    // Without a running button timer the Tasks case would prove nothing, and without a slide the
    // Tweens case.
    ASSERT_TRUE(model->ButtonTiles()[0]->HasTimer());
    ASSERT_TRUE(driver->IsSliding());
    close = true;
    // The time reaches 0.08 s, short of 0.097 s, so the slide would still have work in this step.
    // The main check is that Step returns without calling into the destroyed model or driver.
    loop.Step(0.01);
    EXPECT_FALSE(model);
  }
}

// Views hold balls past their model: a slide a view finishes after Dispose moves nothing.
TEST(GameModel, DisposedModelIgnoresASlideAViewStillFinishes) {
  Play play({"######", "#....#", "#.##.#", "#S..C#", "######"});
  BallModel& ball = *play.model->Balls()[0];
  play.model->MoveBall(GridVector::Right);  // ends on the corner, which would turn it Up
  play.model->Dispose();
  const int left = play.model->State().LeftEmptyCells();
  // With a live model this would send the ball Up to (4, 3) and bring the Empty cells from 6 down
  // to 4.
  ball.FinishMovement();
  EXPECT_EQ(ball.Cell(), (GridVector{4, 1}));
  EXPECT_EQ(play.model->State().LeftEmptyCells(), left);
}

// The type names the two adjacent walls beside the centre cell (1, 1). Four walls, where each pair
// fits, give TopLeft; with no adjacent pair the result is also TopLeft, but an error is logged.
TEST(CornerTile, TypeComesFromTheWallsAndReflects) {
  struct Case {
    Rows picture;
    CornerType type;
    bool error;
  };
  const std::vector<Case> cases = {
      {{"###", "#C.", "#.."}, CornerType::TopLeft, false},
      {{"###", ".C#", "..#"}, CornerType::TopRight, false},
      {{"#..", "#C.", "###"}, CornerType::BottomLeft, false},
      {{"..#", ".C#", "###"}, CornerType::BottomRight, false},
      {{"###", "#C#", "###"}, CornerType::TopLeft, false},
      {{".#.", ".C.", ".#."}, CornerType::TopLeft, true},   // Up and Down: no adjacent pair
      {{"...", "#C.", "..."}, CornerType::TopLeft, true},   // only Left: no pair
  };
  for (const Case& c : cases) {
    Testing::ScopedDevLogCapture log;
    const Level level = LevelFromText(c.picture, "corner_level");
    EXPECT_EQ(CornerTileModel::TypeFromWalls(level.Field, {1, 1}, level.Id), c.type) << c.picture[0];
    // The type alone cannot tell a real TopLeft from the fallback; the logged error can, and a
    // valid corner must log nothing.
    EXPECT_EQ(log.Contains("Level|Invalid corner tile: (1, 1) in corner_level"), c.error) << c.picture[0];
  }
  // A ball that runs into one of the two walls leaves away from the other: at TopLeft, Left turns
  // Down, away from the top wall, and Up turns Right, away from the left one.
  const CornerTileModel topLeft({1, 1}, CornerType::TopLeft);
  EXPECT_EQ(topLeft.Reflect(GridVector::Left), GridVector::Down);
  EXPECT_EQ(topLeft.Reflect(GridVector::Up), GridVector::Right);
  const CornerTileModel bottomRight({1, 1}, CornerType::BottomRight);
  EXPECT_EQ(bottomRight.Reflect(GridVector::Right), GridVector::Up);
  EXPECT_EQ(bottomRight.Reflect(GridVector::Down), GridVector::Left);
  const CornerTileModel topRight({1, 1}, CornerType::TopRight);
  EXPECT_EQ(topRight.Reflect(GridVector::Right), GridVector::Down);
  EXPECT_EQ(topRight.Reflect(GridVector::Up), GridVector::Left);
  const CornerTileModel bottomLeft({1, 1}, CornerType::BottomLeft);
  EXPECT_EQ(bottomLeft.Reflect(GridVector::Left), GridVector::Up);
  EXPECT_EQ(bottomLeft.Reflect(GridVector::Down), GridVector::Right);
}

}  // namespace
}  // namespace BW::Gameplay
