/*
 * Plays levels without a screen by putting a fresh GameModel, a SlideDriver and a FrameLoop
 * together for each run. Replay feeds the model a given move string, FollowHint asks a FieldSolver
 * for the next swipe until the level is complete, and ChainTable plays one move from each floor
 * cell in each direction and keeps where the ball ended and what it painted. In all three the
 * model is started before the first move, and the driver settles the slides before the next swipe
 * is made.
 */
#include "LevelPlay.h"

#include <memory>

#include "engine/core/FrameLoop.h"
#include "engine/random/EngineRandom.h"
#include "gameplay/FieldSolver.h"
#include "gameplay/GameModel.h"
#include "gameplay/SlideDriver.h"
#include "servicemenu/DebugOptions.h"

namespace BW::LevelTools {

using namespace Gameplay;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Far more than any shipped chain takes; a driver still busy after this is reported as stuck.
constexpr double kSettleLimit = 120.0;

}  // namespace

ReplayResult Replay(const Level& level, const std::string& moves, SwipePace pace, std::uint64_t seed,
                    double framesPerSecond) {
  ReplayResult result;
  engine::FrameLoop loop;
  GameModel model(level, GameModelInitData{}, GameModelServices{std::make_shared<engine::EngineRandom>(seed), &loop, nullptr});
  SlideDriver driver(model, loop);
  // The counters are connected before Start, so they see whatever the model raises from then on,
  // and the bag holds the connections for the length of the replay.
  engine::ConnectionBag connections;
  connections += model.ExtraBallsAdded.Connect([&] { ++result.extraBallsAdded; });
  for (const auto& button : model.ButtonTiles()) connections += button->Activated.Connect([&] { ++result.buttonsRaised; });
  model.Start();
  const double frame = 1.0 / framesPerSecond;
  // Half a second longer than a button stays up, so a single step of this length outlasts the
  // raised buttons before the next swipe.
  const double dropWait = ServiceMenu::DebugOptions::Current()->ButtonTileActiveTime() + 0.5;
  for (char letter : moves) {
    const auto direction = DirectionFromLetter(letter);
    if (!direction) {
      result.error = std::string("unknown move letter '") + letter + "'";
      return result;
    }
    // Letters after the winning move are not played, so movesDone can be smaller than the length
    // of the string.
    if (model.ResultType() == GameResultType::Complete) break;
    if (pace == SwipePace::AfterButtonsDrop) loop.Step(dropWait);
    model.MoveBall(*direction);
    if (!driver.Settle(frame, kSettleLimit)) {
      result.error = "slides never settled";
      return result;
    }
  }
  result.complete = model.ResultType() == GameResultType::Complete;
  result.movesDone = model.State().MovesDone();
  result.cells = model.State().Cells().Cells();
  return result;
}

HintFollowResult FollowHint(const Level& level) {
  HintFollowResult result;
  engine::FrameLoop loop;
  GameModel model(level, GameModelInitData{}, GameModelServices{std::make_shared<engine::EngineRandom>(1), &loop, nullptr});
  SlideDriver driver(model, loop);
  FieldSolver solver;
  solver.Initialize(model);
  model.Start();
  // Stops a hint that goes round in circles: a level with 20 empty cells may take 4 * 20 + 10 = 90
  // swipes.
  const int limit = 4 * level.Field.Count(FieldCell::Empty) + 10;
  while (model.ResultType() != GameResultType::Complete) {
    if (static_cast<int>(result.moves.size()) >= limit) {
      result.reason = "still not complete after " + std::to_string(limit) + " swipes";
      return result;
    }
    const auto target = solver.FindDirection();
    if (!target) {
      result.reason = "no direction after " + (result.moves.empty() ? std::string("no swipes") : result.moves);
      return result;
    }
    result.moves += DirectionLetter(target->Direction);
    if (!driver.PlaySwipe(target->Direction, kFrame, kSettleLimit)) {
      result.reason = "slides never settled";
      return result;
    }
  }
  result.complete = true;
  return result;
}

ChainTable::ChainTable(const Level& level) : width_(level.Width()) {
  Level lone = level;
  lone.ButtonTiles.clear();
  lone.X3Tiles.clear();
  engine::FrameLoop loop;
  auto random = std::make_shared<engine::EngineRandom>(1);
  // Walls get four entries too, left at their defaults, so that a cell's index alone gives its
  // place in the table.
  moves_.resize(level.Field.CellCount() * 4);
  for (std::size_t i = 0; i < level.Field.CellCount(); ++i) {
    const GridVector cell = level.Field.CellAt(i);
    if (level.Field.At(cell) == FieldCell::Wall) continue;
    for (int d = 0; d < 4; ++d) {
      ChainMove& move = moves_[i * 4 + static_cast<std::size_t>(d)];
      move.end = cell;
      lone.StartPosition = cell;
      // Each cell and direction needs a new model, since paint left by one chain would hide cells
      // from the next.
      GameModel model(lone, GameModelInitData{}, GameModelServices{random, &loop, nullptr});
      SlideDriver driver(model, loop);
      model.Start();
      // This is a copy, because the move changes the model's own cells and the two fields are
      // compared afterwards.
      const FieldGrid before = model.State().Cells();
      model.MoveBall(kDirections[d]);
      // One big step per slide: timing does not matter without buttons.
      driver.Settle(1.0, 10000.0);
      move.end = model.Balls().front()->Cell();
      const FieldGrid& after = model.State().Cells();
      for (std::size_t c = 0; c < after.CellCount(); ++c) {
        if (before.Cells()[c] == FieldCell::Empty && after.Cells()[c] == FieldCell::Filled) {
          move.painted.push_back(after.CellAt(c));
        }
      }
    }
  }
}

// The index repeats the constructor's row order: at width 7, cell (3, 2) and direction 1 give (2 *
// 7 + 3) * 4 + 1 = 69. The cell must lie in the field and the direction must be 0 to 3.
const ChainMove& ChainTable::At(GridVector cell, int direction) const {
  return moves_[(static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(cell.x)) * 4 +
                static_cast<std::size_t>(direction)];
}

}  // namespace BW::LevelTools
