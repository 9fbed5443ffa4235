/*
 * Drives the solver on small text levels with a hand-stepped frame loop, so the debug walk's
 * timing can be checked frame by frame. RecordingSteps takes the place of the markers and logs
 * each call, which shows when a step was drawn and that an ended walk draws no more. The last test
 * covers a level without any chain.
 */
#include "gameplay/FieldSolver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/random/EngineRandom.h"
#include "gameplay/GameModel.h"
#include "gameplay/IFieldSolverSteps.h"
#include "gameplay/LevelText.h"

namespace BW::Gameplay {
namespace {

struct RecordingSteps final : IFieldSolverSteps {
  glm::vec3 origin{0.0f};
  int clears = 0;
  std::vector<std::pair<glm::vec3, GridVector>> drawn;

  void MoveTo(glm::vec3 levelOffset) override { origin = levelOffset; }
  void Clear() override {
    ++clears;
    // The log restarts with each clear, so it holds only the steps drawn since then.
    drawn.clear();
  }
  void Draw(glm::vec3 localPosition, GridVector direction) override { drawn.emplace_back(localPosition, direction); }
};

TEST(FieldSolver, WalkDrawsOneStepPerDelayAfterAFrame) {
  // The first painting chain takes two slides, Left then Up: three nodes, so a step every 200 ms.
  engine::FrameLoop loop;
  // Text rows run top down while y grows upward, so S is at (3, 1). Left slides over both + cells
  // to (1, 1), and Up then reaches the . at (1, 2).
  GameModel model(LevelFromText({"#######", "#.#####", "#++S###", "#######"}), GameModelInitData{},
                  GameModelServices{std::make_shared<engine::EngineRandom>(1), &loop, nullptr});
  RecordingSteps steps;
  FieldSolver solver;
  solver.Initialize({-3.0f, 0.0f, -1.5f}, model, &steps);
  EXPECT_EQ(steps.origin, (glm::vec3{-3.0f, 0.0f, -1.5f}));

  auto walk = solver.WalkA();
  EXPECT_EQ(steps.clears, 1);
  EXPECT_TRUE(steps.drawn.empty()) << "the walk waits a frame first";
  const double dt = 1.0 / 16.0;  // exact in binary, so frame times add up exactly
  loop.Step(dt);
  ASSERT_EQ(steps.drawn.size(), 1u);
  EXPECT_EQ(steps.drawn[0], (std::pair<glm::vec3, GridVector>{{1.0f, 0.0f, 1.0f}, GridVector::Left}));
  for (int frame = 0; frame < 3; ++frame) loop.Step(dt);  // 0.1875 s of the 0.2 s delay
  EXPECT_EQ(steps.drawn.size(), 1u);
  loop.Step(dt);
  ASSERT_EQ(steps.drawn.size(), 2u);
  EXPECT_EQ(steps.drawn[1], (std::pair<glm::vec3, GridVector>{{1.0f, 0.0f, 2.0f}, GridVector::Up}));
  // WalkA also waits after its last draw, so it completes one delay later: four frames make 0.25
  // s, enough for the 0.2 s.
  for (int frame = 0; frame < 4 && !walk.IsCompleted(); ++frame) loop.Step(dt);
  EXPECT_TRUE(walk.IsCompleted());
}

// The markers belong to the level on screen: a walk stops drawing once its solver is gone or set
// up for the next level.
TEST(FieldSolver, WalkEndsWithItsSolverOrItsLevel) {
  for (const bool destroy : {true, false}) {
    SCOPED_TRACE(destroy ? "solver destroyed" : "solver set up again");
    engine::FrameLoop loop;
    GameModel model(LevelFromText({"#######", "#.#####", "#++S###", "#######"}), GameModelInitData{},
                    GameModelServices{std::make_shared<engine::EngineRandom>(1), &loop, nullptr});
    RecordingSteps steps;
    auto solver = std::make_unique<FieldSolver>();
    solver->Initialize({}, model, &steps);
    auto walk = solver->WalkA();
    loop.Step(1.0 / 16.0);
    ASSERT_EQ(steps.drawn.size(), 1u);
    if (destroy) {
      solver.reset();
    } else {
      // This overload leaves the markers null, so the old walk has to be cancelled before it
      // reaches its next Draw.
      solver->Initialize(model);
    }
    // Sixteen frames make a full second, five times the step delay, so a walk still running would
    // have drawn again.
    for (int frame = 0; frame < 16; ++frame) loop.Step(1.0 / 16.0);
    EXPECT_EQ(steps.drawn.size(), 1u);
    EXPECT_TRUE(walk.IsCompleted());
  }
}

TEST(FieldSolver, WalkWithoutAChainDrawsNothing) {
  engine::FrameLoop loop;
  // The wall at (3, 1) cuts the only . off from the ball, so no chain of slides can paint it.
  GameModel model(LevelFromText({"######", "#S+#.#", "######"}), GameModelInitData{},
                  GameModelServices{std::make_shared<engine::EngineRandom>(1), &loop, nullptr});
  RecordingSteps steps;
  FieldSolver solver;
  solver.Initialize({}, model, &steps);
  auto walk = solver.WalkA();
  loop.Step(0.1);
  EXPECT_TRUE(walk.IsCompleted());
  EXPECT_TRUE(steps.drawn.empty());
  EXPECT_EQ(solver.FindDirection(), std::nullopt);
}

}  // namespace
}  // namespace BW::Gameplay
