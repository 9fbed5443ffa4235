/*
 * Plays small levels drawn as text on a stepped clock and checks that the field's views agree with
 * the model. Play joins a model, its slide driver and a scene, then builds the level's objects
 * over them. A test swipes through the model, steps frames, and compares the paint tilemap and the
 * ball views with the model's cells and balls.
 */
#include "screen/field/LevelSpawner.h"

#include <gtest/gtest.h>

#include "gameplay/LevelText.h"
#include "screen/ScreenTestSupport.h"

namespace BW::Screen {
namespace {

using Gameplay::GridVector;

struct Play {
  explicit Play(const std::vector<std::string>& picture)
      : model(Gameplay::LevelFromText(picture), {}, Gameplay::GameModelServices{nullptr, &clock.loop, options}),
        driver(model, clock.loop, options) {
    scene.Attach(clock.loop);
    // Only the options and a ball mesh are given; the other ball services stay null, so these
    // tests run without skins, feedback or shine.
    BallViewServices balls{options, nullptr, nullptr, std::make_shared<engine::Mesh>("Ball"), nullptr, nullptr, nullptr};
    objects = std::make_unique<LevelObjects>(scene, model, driver,
                                             GameResourcesCatalogue::BuildProcedural()->ComposeStyleVariant(WallMeshType::Default, 0.5f),
                                             LevelSpawnerServices{&tiles, balls});
    model.Start();
  }
  // Initialised in this order whatever the constructor's list says: the model needs the clock's
  // loop and the options, and the objects come last, so they are the first to go.
  Testing::SteppedClock clock;
  std::shared_ptr<ServiceMenu::DebugOptions> options = std::make_shared<ServiceMenu::DebugOptions>();
  Gameplay::GameModel model;
  Gameplay::SlideDriver driver;
  engine::Scene scene;
  TileViewFactory tiles{TileViewServices{nullptr, options, nullptr, -0.99f}};
  std::unique_ptr<LevelObjects> objects;
};

TEST(LevelObjects, PaintFollowsTheBallCellByCellAndEndsAsTheModelsCells) {
  // A ring of 16 floor cells. Right covers 6 cells, down 2 and left 6, which with the start paints
  // 15. The cell below the start stays bare, so the final comparison also meets an unpainted floor
  // cell.
  Play play({"#########",  //
             "#S......#",  //
             "#.#####.#",  //
             "#.......#",  //
             "#########"});
  const auto& paint = play.objects->Field().PaintTilemap();
  const auto& cells = play.model.State().Cells();
  const auto painted = [&](GridVector c) { return paint.GetTile(c); };
  for (GridVector direction : {GridVector::Right, GridVector::Down, GridVector::Left}) {
    SCOPED_TRACE(Gameplay::ToString(direction));
    const GridVector from = play.model.Balls().front()->Cell();
    play.model.MoveBall(direction);
    // The cap of 120 frames, 2 s of game time, ends the loop even if a ball never stops.
    for (int frame = 0; frame < 120 && play.model.IsAnyBallMoving(); ++frame) {
      play.clock.Frames(1, 1.0 / 60);
      const glm::vec3 ball = play.objects->Balls().front().movement->GetNode().LocalPosition();
      // The grid's y lies along the world's z. One component of the direction is zero, so the sum
      // keeps just the distance along the swipe.
      const float travelled = std::abs((ball.x - from.x) * direction.x + (ball.z - from.y) * direction.y);
      for (int step = 1; step < 8; ++step) {
        const GridVector c{from.x + direction.x * step, from.y + direction.y * step};
        if (!cells.Contains(c) || !IsFloor(cells.At(c))) break;
        // Painted only once the ball's centre has come within half a cell of it.
        if (painted(c)) {
          // With step 3, paint is allowed from 2.5 cells travelled, as 2.5 + 0.5 reaches 3. This
          // catches only paint that comes too early; paint that never comes is caught by the
          // comparison at the end.
          EXPECT_GE(travelled + 0.5f, static_cast<float>(step)) << "cell " << Gameplay::ToString(c);
        }
      }
    }
  }
  for (int y = 0; y < cells.Height(); ++y)
    for (int x = 0; x < cells.Width(); ++x)
      EXPECT_EQ(painted({x, y}), cells.At(x, y) == Gameplay::FieldCell::Filled) << x << "," << y;

  engine::Node& field = play.objects->FieldNode();
  // No frame runs after the reset, so the node is still there to be asked.
  play.objects.reset();
  EXPECT_TRUE(field.IsDestroyRequested()) << "the field goes with its level";
}

TEST(LevelObjects, ABallAddedByTheLevelGetsItsViewAndPaints) {
  Play play({"#######",  //
             "#S.X..#",  //
             "#.....#",  //
             "#######"});
  play.model.MoveBall(GridVector::Right);
  play.clock.Frames(120, 1.0 / 60);
  // An assertion, because with a single ball the equal counts below would prove nothing about
  // added balls.
  ASSERT_GT(play.model.Balls().size(), 1u) << "the x3 tile added balls";
  EXPECT_EQ(play.objects->Balls().size(), play.model.Balls().size());
  const auto& cells = play.model.State().Cells();
  for (int y = 0; y < cells.Height(); ++y)
    for (int x = 0; x < cells.Width(); ++x)
      EXPECT_EQ(play.objects->Field().PaintTilemap().GetTile({x, y}), cells.At(x, y) == Gameplay::FieldCell::Filled)
          << x << "," << y;
}

}  // namespace
}  // namespace BW::Screen
