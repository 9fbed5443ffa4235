/*
 * Runs the hint against a real GameModel and FieldSolver, with a recording arrow in place of the
 * visible one. Levels are drawn as text, top row first, so the row above the bottom wall is y = 1.
 * Most tests build a HintFixture, activate the hint, play swipes through the SlideDriver and read
 * back what the arrow was told. The destruction test builds its own objects, because it controls
 * the order of the handlers.
 */
#include "gameplay/DirectionHint.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/FrameLoop.h"
#include "engine/random/EngineRandom.h"
#include "gameplay/FieldSolver.h"
#include "gameplay/GameModel.h"
#include "gameplay/IHintArrow.h"
#include "gameplay/LevelText.h"
#include "gameplay/SlideDriver.h"

namespace BW::Gameplay {
namespace {

// Starts shown and away from the origin, so a test can tell that Init hid it and that its first
// position was kept as the offset.
struct RecordingArrow final : IHintArrow {
  bool shown = true;
  glm::vec3 position{0.25f, 0.5f, -0.25f};
  float size = 0;
  GridVector direction;
  // Counts every Show call, even on an arrow already shown, so that a re-aim leaves a trace.
  int shows = 0;

  void Show() override {
    shown = true;
    ++shows;
  }
  void Hide() override { shown = false; }
  glm::vec3 LocalPosition() const override { return position; }
  void SetLocalPosition(glm::vec3 p) override { position = p; }
  void SetSize(float cells) override { size = cells; }
  void SetDirection(GridVector d) override { direction = d; }
};

// The hint is declared last and so destroyed first, while the solver, arrow and model it refers to
// still exist.
struct HintFixture {
  engine::FrameLoop loop;
  std::shared_ptr<GameModel> model;
  std::unique_ptr<SlideDriver> driver;
  FieldSolver solver;
  RecordingArrow arrow;
  DirectionHint hint{solver, arrow};

  explicit HintFixture(const std::vector<std::string>& rows) {
    model = std::make_shared<GameModel>(LevelFromText(rows), GameModelInitData{},
                                        GameModelServices{std::make_shared<engine::EngineRandom>(7), &loop, nullptr});
    driver = std::make_unique<SlideDriver>(*model, loop);
    // The solver is given the model before the hint can ask it for a direction.
    solver.Initialize(*model);
    hint.Init(*model, {10.0f, 0.0f, 20.0f});
    model->Start();
  }
};

TEST(DirectionHint, StaysHiddenUntilTheHintIsBoughtThenPointsAndLengthensToTheWall) {
  // Up from S paints nothing ((1, 2) is painted), Right paints (2..5, 1): the arrow points Right,
  // 4 cells to the wall and half a cell more.
  HintFixture f({"#######", "#+#####", "#S....#", "#######"});
  EXPECT_FALSE(f.arrow.shown);
  f.model->ActivateDirectionHint();
  ASSERT_TRUE(f.arrow.shown);
  EXPECT_EQ(f.arrow.direction, GridVector::Right);
  EXPECT_FLOAT_EQ(f.arrow.size, 4.5f);
  // Placed at the ball's cell within the field, keeping the arrow's own offset.
  EXPECT_FLOAT_EQ(f.arrow.position.x, 10.0f + 1.0f + 0.25f);
  EXPECT_FLOAT_EQ(f.arrow.position.y, 0.5f);
  // Row y = 1 lands on world z: 20 + 1 - 0.25 = 20.75.
  EXPECT_FLOAT_EQ(f.arrow.position.z, 20.0f + 1.0f - 0.25f);
}

TEST(DirectionHint, FollowsTheFirstBallAndHidesAtTheEnd) {
  // Right first (Up is a wall); then from (3, 1) the only painting slide is Up.
  HintFixture f({"#####", "#...#", "###.#", "#S+.#", "#####"});
  f.model->ActivateDirectionHint();
  EXPECT_EQ(f.arrow.direction, GridVector::Right);
  ASSERT_TRUE(f.driver->PlaySwipe(GridVector::Right));
  EXPECT_EQ(f.arrow.direction, GridVector::Up) << "re-aimed after the ball's move";
  ASSERT_TRUE(f.driver->PlaySwipe(GridVector::Up));
  // Up stopped at (3, 3); Left now paints (2, 3) and (1, 3), the last empty cells, and that ends
  // the level.
  ASSERT_TRUE(f.driver->PlaySwipe(GridVector::Left));
  EXPECT_EQ(f.model->ResultType(), GameResultType::Complete);
  EXPECT_FALSE(f.arrow.shown) << "hidden once the level is over";
}

TEST(DirectionHint, NoPaintingSlideHidesTheArrowWithoutFailing) {
  // The only empty cell lies behind a wall the ball cannot pass.
  HintFixture f({"######", "#S+#.#", "######"});
  f.model->ActivateDirectionHint();
  // Activate shows the arrow first, then UpdatePath finds no target and hides it.
  EXPECT_FALSE(f.arrow.shown);
  EXPECT_EQ(f.solver.FindDirection(), std::nullopt);
}

TEST(DirectionHint, ASecondActivationDoesNotDoubleTheSearches) {
  HintFixture f({"######", "#S...#", "######"});
  f.hint.Activate();
  f.hint.Activate();
  // Activate calls Show itself and UpdatePath calls it again when it has a target, so the count is
  // saved after both activations.
  const int shows = f.arrow.shows;
  f.hint.Deactivate();
  ASSERT_TRUE(f.driver->PlaySwipe(GridVector::Right));
  EXPECT_EQ(f.arrow.shows, shows) << "no search is left listening after Deactivate";
}

TEST(DirectionHint, ArrowReusedForTheNextLevelKeepsItsOwnOffset) {
  HintFixture f({"#######", "#+#####", "#S....#", "#######"});
  f.model->ActivateDirectionHint();
  auto next = std::make_shared<GameModel>(LevelFromText({"#######", "#######", "#..S..#", "#######"}), GameModelInitData{},
                                          GameModelServices{std::make_shared<engine::EngineRandom>(7), &f.loop, nullptr});
  // The solver and the hint each hold their own link to a model, so both must be moved to the next
  // level.
  f.solver.Initialize(*next);
  f.hint.Init(*next, {-5.0f, 1.0f, 0.0f});
  next->Start();
  next->ActivateDirectionHint();
  // The first level left the arrow at x = 11.25. Taking that as the offset would give 9.25 here;
  // the kept offset 0.25 gives -1.75.
  EXPECT_FLOAT_EQ(f.arrow.position.x, -5.0f + 3.0f + 0.25f);
  EXPECT_FLOAT_EQ(f.arrow.position.y, 1.0f + 0.5f);
  EXPECT_FLOAT_EQ(f.arrow.position.z, 0.0f + 1.0f - 0.25f);
}

// A view that ends the level's field when the level ends may do so before the hint hears it.
TEST(DirectionHint, HintDestroyedByAnEarlierHandlerOfTheLevelsEndIsNotCalled) {
  engine::FrameLoop loop;
  GameModel model(LevelFromText({"######", "#S...#", "######"}), GameModelInitData{},
                  GameModelServices{std::make_shared<engine::EngineRandom>(7), &loop, nullptr});
  FieldSolver solver;
  solver.Initialize(model);
  RecordingArrow arrow;
  auto hint = std::make_unique<DirectionHint>(solver, arrow);
  // Connected before Init connects the hint's own handler, so that the hint is destroyed while the
  // GameOver raise is still under way.
  auto closeField = model.GameOver.Connect([&] { hint.reset(); });
  hint->Init(model, {});
  model.Start();
  model.ActivateDirectionHint();
  ASSERT_TRUE(arrow.shown);
  model.Solve();
  EXPECT_FALSE(hint);
  // Destroying the hint disconnects it but does not hide the arrow, so a hidden arrow would mean
  // that Deactivate ran after the reset.
  EXPECT_TRUE(arrow.shown) << "the arrow was reached through the destroyed hint";
}

TEST(DirectionHint, DistanceToWallCountsFloorCellsOnly) {
  const Level level = LevelFromText({"#######", "#S.T.X#", "#######"});
  // The cells x = 2 to 5 count, T and X included, because nothing but Wall ends the count.
  EXPECT_EQ(DirectionHint::GetDistanceToWall(level.Field, {1, 1}, GridVector::Right), 4);
  // The cell above is already a wall, so the loop stops before its first step.
  EXPECT_EQ(DirectionHint::GetDistanceToWall(level.Field, {1, 1}, GridVector::Up), 0);
}

}  // namespace
}  // namespace BW::Gameplay
