#include "gameplay/ButtonTileService.h"

#include <gtest/gtest.h>

#include "gameplay/GameplayTestFixture.h"

namespace BW::Gameplay {
namespace {

using Testing::Play;

// Frame time in exact binary steps so the 3-second drop lands on a frame.
constexpr double kDt = 1.0 / 128.0;

struct ButtonLog {
  std::vector<std::string> events;
  std::vector<double> times;
  engine::ConnectionBag connections;
  ButtonLog(ButtonTileModel& button, engine::FrameLoop& loop) {
    auto add = [this, &loop](const char* name) {
      return [this, &loop, name] {
        events.push_back(name);
        times.push_back(loop.Now(engine::Clock::Scaled));
      };
    };
    connections += button.Passed.Connect(add("Passed"));
    connections += button.Activated.Connect(add("Activated"));
    connections += button.Deactivated.Connect(add("Deactivated"));
  }
};

TEST(ButtonTile, RisesBehindTheBallBlocksAndDropsAfterTheActiveTime) {
  // The pocket at (2,3) keeps the level open.
  Play play({"#########", "##.######", "#########", "#S..B...#", "#########"});
  ButtonTileModel& button = *play.model->ButtonTiles()[0];
  BallModel& ball = *play.model->Balls()[0];
  ButtonLog log(button, play.loop);
  std::vector<GridVector> reported;
  auto c = ball.MovedThroughCell.Connect([&](GridVector cell) {
    reported.push_back(cell);
    if (cell == GridVector{4, 1}) {
      EXPECT_TRUE(button.WasPressed());
    }
  });

  play.driver->PlaySwipe(GridVector::Right, kDt);
  ASSERT_EQ(log.events, (std::vector<std::string>{"Passed", "Activated"}));
  EXPECT_TRUE(button.IsActive());
  const double raisedAt = log.times[1];

  // Within the active time the raised button stops a ball before it.
  play.driver->PlaySwipe(GridVector::Left, kDt);
  EXPECT_EQ(ball.Cell(), (GridVector{5, 1}));

  // A new active time applies to the next rise; the button already up keeps its 3 seconds.
  play.options->SetButtonTileActiveTime(1.0f);
  while (log.events.size() < 3) play.loop.Step(kDt);
  EXPECT_EQ(log.events[2], "Deactivated");
  EXPECT_DOUBLE_EQ(log.times[2] - raisedAt, 3.0);
  EXPECT_EQ(button.TriggeredBall(), nullptr);
  EXPECT_FALSE(button.WasPressed());

  // Down again: the ball crosses it, presses it (no second Passed) and raises it behind itself.
  play.driver->PlaySwipe(GridVector::Left, kDt);
  EXPECT_EQ(ball.Cell(), (GridVector{1, 1}));
  ASSERT_EQ(log.events, (std::vector<std::string>{"Passed", "Activated", "Deactivated", "Activated"}));
  const double raisedAgain = log.times[3];
  while (log.events.size() < 5) play.loop.Step(kDt);
  EXPECT_DOUBLE_EQ(log.times[4] - raisedAgain, 1.0);
}

TEST(ButtonTile, BallRestingOnItKeepsItDownUntilItsNextSlide) {
  Play play({"######", "##.###", "######", "#S..B#", "######"});
  ButtonTileModel& button = *play.model->ButtonTiles()[0];
  ButtonLog log(button, play.loop);
  play.driver->PlaySwipe(GridVector::Right, kDt);
  play.loop.RunFor(5.0, kDt);
  EXPECT_EQ(log.events, (std::vector<std::string>{"Passed"}));
  EXPECT_FALSE(button.IsActive());
  play.model->MoveBall(GridVector::Left);
  play.loop.Step(0.02);  // the first cell (3,1) is reached after about 0.013 s
  EXPECT_EQ(log.events, (std::vector<std::string>{"Passed", "Activated"}));
}

TEST(ButtonTile, LaterBallCrossingItInTheSameSwipeTakesItOver) {
  // Left: the ball at (4,1) crosses the button first and stops at (1,1); the ball from (6,1) then
  // crosses it too and stops on it, so only that ball may press it, and it keeps it down.
  Play play({"#########", "##o######", "#########", "#.B.S.o.#", "#########"});
  ButtonTileModel& button = *play.model->ButtonTiles()[0];
  BallModel& later = *play.model->Balls()[1];
  ASSERT_EQ(later.Cell(), (GridVector{6, 1}));
  ButtonLog log(button, play.loop);
  play.driver->PlaySwipe(GridVector::Left, kDt);
  EXPECT_EQ(play.model->Balls()[0]->Cell(), (GridVector{1, 1}));
  EXPECT_EQ(later.Cell(), (GridVector{2, 1}));
  EXPECT_EQ(button.TriggeredBall(), &later);
  EXPECT_TRUE(button.WasPressed());
  EXPECT_EQ(log.events, (std::vector<std::string>{"Passed"}));
}

// The drop runs on game time: at half speed a raised button stays up for six real seconds.
TEST(ButtonTile, DropFollowsTheGameTimeScale) {
  Play play({"#######", "##.####", "#######", "#S.B..#", "#######"});
  play.loop.SetTimeScale(0.5f);
  ButtonTileModel& button = *play.model->ButtonTiles()[0];
  std::vector<double> unscaled;
  engine::ConnectionBag connections;
  connections += button.Activated.Connect([&] { unscaled.push_back(play.loop.Now(engine::Clock::Unscaled)); });
  connections += button.Deactivated.Connect([&] { unscaled.push_back(play.loop.Now(engine::Clock::Unscaled)); });
  play.driver->PlaySwipe(GridVector::Right, kDt);
  ASSERT_EQ(unscaled.size(), 1u);
  play.loop.RunFor(5.9, kDt);
  EXPECT_TRUE(button.IsActive());
  while (unscaled.size() < 2) play.loop.Step(kDt);
  EXPECT_DOUBLE_EQ(unscaled[1] - unscaled[0], 6.0);
}

TEST(ButtonTile, DisposeStopsPendingDropsWithoutRunningThem) {
  Play play({"#######", "##.####", "#######", "#S.B..#", "#######"});
  ButtonTileModel& button = *play.model->ButtonTiles()[0];
  ButtonLog log(button, play.loop);
  play.driver->PlaySwipe(GridVector::Right, kDt);
  ASSERT_TRUE(button.IsActive());
  EXPECT_TRUE(button.HasTimer());
  play.model->Dispose();
  play.loop.RunFor(5.0, kDt);
  EXPECT_TRUE(button.IsActive());
  EXPECT_FALSE(button.HasTimer());
  EXPECT_EQ(log.events, (std::vector<std::string>{"Passed", "Activated"}));
}

}  // namespace
}  // namespace BW::Gameplay
