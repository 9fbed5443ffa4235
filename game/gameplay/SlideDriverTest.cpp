#include "gameplay/SlideDriver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/GameplayTestFixture.h"

namespace BW::Gameplay {
namespace {

using Testing::Play;

TEST(SlideDriver, DurationFollowsConstantAcceleration) {
  EXPECT_NEAR(SlideDriver::SlideDuration(1, 37, 65), 0.0264, 5e-5);
  EXPECT_NEAR(SlideDriver::SlideDuration(5, 37, 65), 0.1221, 5e-5);
  EXPECT_NEAR(SlideDriver::SlideDuration(10, 37, 65), 0.2256, 5e-5);
}

// A 10-cell slide stepped at 1 ms: each cell is reported on the first frame at which the travel
// u t + a t^2 / 2 reaches k - 0.5 cells, and the slide ends on the frame its time is up.
TEST(SlideDriver, ReportsEachCellOnTheFirstFrameItIsReached) {
  Play play({"#############", "#S..........#", "#############"});
  BallModel& ball = *play.model->Balls()[0];
  std::vector<double> reportTimes;
  double finishTime = -1;
  float startedDuration = 0;
  auto c1 = ball.MovedThroughCell.Connect([&](GridVector) { reportTimes.push_back(play.loop.Now(engine::Clock::Scaled)); });
  auto c2 = ball.MoveTweenFinished.Connect([&] { finishTime = play.loop.Now(engine::Clock::Scaled); });
  auto c3 = ball.MoveTweenStarted.Connect([&](GridVector, GridVector, float d) { startedDuration = d; });

  play.model->MoveBall(GridVector::Right);
  // Nothing is reported or finished inside the swipe itself.
  EXPECT_TRUE(ball.IsMoveTweenActive());
  EXPECT_TRUE(reportTimes.empty());
  const double dt = 0.001;
  while (play.driver->IsSliding()) play.loop.Step(dt);

  const double u = 37, a = 65;
  ASSERT_EQ(reportTimes.size(), 11u - 1u);
  for (int k = 1; k <= 10; ++k) {
    const double due = (std::sqrt(u * u + 2 * a * (k - 0.5)) - u) / a;
    const double reported = reportTimes[static_cast<std::size_t>(k - 1)];
    EXPECT_GE(reported + 1e-12, due) << "cell " << k;
    EXPECT_LT(reported - dt, due) << "cell " << k;
  }
  EXPECT_NEAR(reportTimes[0], 0.014, 1e-9);  // due at about 0.0134 s
  const double duration = SlideDriver::SlideDuration(10, u, a);
  EXPECT_FLOAT_EQ(startedDuration, static_cast<float>(duration));
  EXPECT_GE(finishTime + 1e-12, duration);
  EXPECT_LT(finishTime - dt, duration);
  EXPECT_EQ(ball.Cell(), (GridVector{11, 1}));
}

TEST(SlideDriver, LongFrameReportsEveryCellInOrderThenFinishes) {
  Play play({"#######", "#S....#", "#######"});
  BallModel& ball = *play.model->Balls()[0];
  std::vector<std::string> events;
  auto c1 = ball.MovedThroughCell.Connect([&](GridVector c) { events.push_back(ToString(c)); });
  auto c2 = ball.MoveTweenFinished.Connect([&] { events.push_back("finished"); });
  play.model->MoveBall(GridVector::Right);
  play.loop.Step(1.0);
  EXPECT_EQ(events, (std::vector<std::string>{"(2, 1)", "(3, 1)", "(4, 1)", "(5, 1)", "finished"}));
  EXPECT_FALSE(play.driver->IsSliding());
}

TEST(SlideDriver, SpeedAndAccelerationAreReadWhenEachSlideStarts) {
  Play play({"#######", "##.####", "#######", "#S....#", "#######"});
  BallModel& ball = *play.model->Balls()[0];
  std::vector<float> durations;
  auto c = ball.MoveTweenStarted.Connect([&](GridVector, GridVector, float d) { durations.push_back(d); });
  play.model->MoveBall(GridVector::Right);
  play.options->SetBallStartVelocity(4);  // a running slide keeps its own numbers
  play.options->SetBallAcceleration(0);
  play.driver->Settle(0.001);
  play.driver->PlaySwipe(GridVector::Left, 0.001);
  ASSERT_EQ(durations.size(), 2u);
  EXPECT_FLOAT_EQ(durations[0], static_cast<float>(SlideDriver::SlideDuration(4, 37, 65)));
  EXPECT_FLOAT_EQ(durations[1], 1.0f);  // 4 cells at a constant 4 cells/s
}

// A ball exactly halfway between two cells counts as on the even one, as the view rounds its
// position: at a constant 0.5 cells/s, one second in, a slide from an odd column has reached the
// next cell and one from an even column has not.
TEST(SlideDriver, HalfwayCountsAsTheEvenCell) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    GridVector direction;
    std::vector<std::string> reportedAfterOneSecond;
  };
  const Case cases[] = {
      {"odd start, right", {"#######", "#S....#", "#######"}, GridVector::Right, {"(2, 1)"}},
      {"even start, right", {"#######", "##S...#", "#######"}, GridVector::Right, {}},
      {"even start, left", {"#######", "#...S##", "#######"}, GridVector::Left, {}},
      {"odd start, left", {"#######", "#..S###", "#######"}, GridVector::Left, {"(2, 1)"}},
      {"odd start, up", {"###", "#.#", "#.#", "#S#", "###"}, GridVector::Up, {"(1, 2)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play play(c.rows);
    play.options->SetBallStartVelocity(0.5f);
    play.options->SetBallAcceleration(0);
    BallModel& ball = *play.model->Balls()[0];
    std::vector<std::string> reported;
    auto conn = ball.MovedThroughCell.Connect([&](GridVector cell) { reported.push_back(ToString(cell)); });
    play.model->MoveBall(c.direction);
    play.loop.Step(0.5);
    play.loop.Step(0.5);
    EXPECT_EQ(reported, c.reportedAfterOneSecond);
  }
}

// A continuation starts at the exact end of the slide before it, not at the next frame: one long
// frame plays the whole chain, and at 1 ms steps its first cell comes k - 0.5 cells after that end.
TEST(SlideDriver, ContinuationStartsWhereItsSlideEnded) {
  const std::vector<std::string> rows{"######", "#.T..#", "#.##.#", "#S..C#", "######"};
  {
    Play play(rows);
    play.model->MoveBall(GridVector::Right);
    play.loop.Step(1.0);
    EXPECT_EQ(play.model->Balls()[0]->Cell(), (GridVector{4, 3}));
    EXPECT_FALSE(play.driver->IsSliding());
  }
  Play play(rows);
  BallModel& ball = *play.model->Balls()[0];
  std::vector<double> reports;
  auto c = ball.MovedThroughCell.Connect([&](GridVector) { reports.push_back(play.loop.Now(engine::Clock::Scaled)); });
  play.model->MoveBall(GridVector::Right);
  const double dt = 0.001;
  play.driver->Settle(dt);
  ASSERT_EQ(reports.size(), 5u);  // (2, 1), (3, 1), the corner (4, 1), then up (4, 2), (4, 3)
  const double turn = SlideDriver::SlideDuration(3, 37, 65) + SlideDriver::SlideDuration(0.5, 37, 65);
  EXPECT_GE(reports[3] + 1e-12, turn);
  EXPECT_LT(reports[3] - dt, turn);
}

// Two balls whose slides end in one frame at 30 fps, the later-started one first: its turn at the
// corner paints the last cell, so the other ball, which ends a little later, stays at its corner.
// Finished in start order, the other ball would turn first, and only at 30 fps.
TEST(SlideDriver, SlideEndsFollowTheirTimesAtAnyFrameRate) {
  for (const double fps : {30.0, 60.0, 120.0}) {
    SCOPED_TRACE(fps);
    Play play({"#######",
               "#S...C#",   // ball 0: 4 cells, ends after 0.097 s, then Down over painted cells
               "#####+#",
               "#####+#",
               "#o..C##",   // ball 2: 3 cells, ends after 0.075 s, then Down onto the last cell
               "#o##.##",   // ball 1, boxed in
               "#######"});
    ASSERT_TRUE(play.driver->PlaySwipe(GridVector::Right, 1.0 / fps));
    EXPECT_EQ(play.model->ResultType(), GameResultType::Complete);
    EXPECT_EQ(play.model->Balls()[2]->Cell(), (GridVector{4, 1}));
    EXPECT_EQ(play.model->Balls()[0]->Cell(), (GridVector{5, 5}));
  }
}

TEST(SlideDriver, DisposedModelsSlidesStopAtOnce) {
  Play play({"#######", "#S....#", "#######"});
  BallModel& ball = *play.model->Balls()[0];
  int reports = 0;
  auto c = ball.MovedThroughCell.Connect([&](GridVector) { ++reports; });
  play.model->MoveBall(GridVector::Right);
  play.model->Dispose();
  play.loop.Step(1.0);
  EXPECT_EQ(reports, 0);
  EXPECT_FALSE(play.driver->IsSliding());
}

}  // namespace
}  // namespace BW::Gameplay
