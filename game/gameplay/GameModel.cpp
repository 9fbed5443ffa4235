/*
 * Holds the rules of one level in play: swipes, tile effects, painting, the key and the end of the
 * level. MoveBall traces and paints a path for each ball and starts its tween; when the tween
 * ends, BallOnMoveTweenFinished looks at the landing cell and may start a further slide through
 * FinishMoveBall. All of this works only between Start and completion, as resultType_ gates it.
 * Painting runs ahead of the animation, so a level can be complete while balls still move. Dispose
 * cuts the ball handlers off.
 */
#include "gameplay/GameModel.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/random/EngineRandom.h"
#include "gameplay/LifetimeGuard.h"
#include "utilities/collections/ListExtensions.h"

namespace BW::Gameplay {

namespace {
// The first tile of a list standing on the cell; tile lookups always take the first.
template <class Tile>
Tile* FirstAt(const std::vector<std::shared_ptr<Tile>>& tiles, GridVector cell) {
  for (const auto& tile : tiles)
    if (tile->Position() == cell) return tile.get();
  return nullptr;
}
}  // namespace

GameModel::GameModel(Gameplay::Level level, GameModelInitData initData, GameModelServices services)
    : services_(std::move(services)), level_(std::move(level)), initData_(initData) {
  if (!services_.random) services_.random = std::make_shared<engine::EngineRandom>(engine::EngineRandom::FromEntropy());
  if (!services_.loop) services_.loop = engine::FrameLoop::Current();
  if (!services_.options) services_.options = ServiceMenu::DebugOptions::Current();

  // The level has to be in the state before AddBall, which paints the start cell into it.
  state_.SetLevel(level_);
  AddBall(level_.StartPosition);

  for (GridVector cell : level_.StickyTiles) stickyTiles_.push_back(std::make_shared<StickyTileModel>(cell));
  for (GridVector cell : level_.CornerTiles) {
    cornerTiles_.push_back(
        std::make_shared<CornerTileModel>(cell, CornerTileModel::TypeFromWalls(level_.Field, cell, level_.Id)));
  }
  for (GridVector cell : level_.ButtonTiles) buttonTiles_.push_back(std::make_shared<ButtonTileModel>(cell));
  for (const Level::Portal& p : level_.PortalTiles)
    portalTiles_.push_back(std::make_shared<PortalTileModel>(p.Id, p.Position));
  for (GridVector cell : level_.X3Tiles) x3Tiles_.push_back(std::make_shared<X3TileModel>(cell));

  // Built after the loops above, as it needs the filled list of buttons.
  buttonService_ = std::make_unique<ButtonTileService>(buttonTiles_, services_.loop, services_.options);
}

GameModel::~GameModel() { Dispose(); }

bool GameModel::IsAnyBallMoving() const {
  return std::any_of(balls_.begin(), balls_.end(), [](const auto& b) { return b->IsMoveTweenActive(); });
}

void GameModel::InitKey(GridVector cell) {
  keyPosition_ = cell;
  hasInitialKey_ = true;
}

void GameModel::Start() {
  // A second Start (say, at the end of the entry transition of a level already solved by a
  // skip) would revive a finished level.
  if (resultType_ != GameResultType::None) return;
  resultType_ = GameResultType::Started;
}

// Only a level in play can go back to None, which lets Start run again; a complete one stays
// complete.
void GameModel::Restart() {
  if (resultType_ != GameResultType::Started) return;
  resultType_ = GameResultType::None;
  GameRestarted();
}

void GameModel::Solve() {
  // Completing twice would run the level finish twice: progress would skip a level.
  if (resultType_ == GameResultType::Complete) return;
  // The result is set before the event, so a handler that calls back into Solve finds the level
  // complete.
  resultType_ = GameResultType::Complete;
  GameOver();
}

void GameModel::ActivateDirectionHint() {
  if (resultType_ != GameResultType::Started) return;
  state_.SetDirectionHintActivated(true);
  DirectionHintActivated();
}

bool GameModel::IsStickyTile(GridVector cell, std::shared_ptr<StickyTileModel>* tile) const {
  for (const auto& sticky : stickyTiles_) {
    if (sticky->Position() == cell) {
      if (tile) *tile = sticky;
      return true;
    }
  }
  // A miss clears the caller's pointer, so a tile from an earlier lookup cannot linger in it.
  if (tile) tile->reset();
  return false;
}

// May be called early by the owner and again by the destructor; the flag makes the second call do
// nothing. The result is left as it was, so the cancelled token is what marks a disposed level.
void GameModel::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  cancellation_.Cancel();
  cancellation_.Dispose();
  if (buttonService_) buttonService_->Dispose();
}

BallModel& GameModel::AddBall(GridVector cell) {
  // The id is the ball's index, and chains_ grows in step with balls_ so that the id finds the
  // ball's chain. Taking a ball out of the list would break both.
  const int id = static_cast<int>(balls_.size());
  auto ball = std::make_shared<BallModel>(id, cell, this);
  balls_.push_back(ball);
  chains_.emplace_back();
  state_.FillCell(cell);
  BallModel* raw = ball.get();
  // Views keep balls alive past the model, and a raise under way still calls the model's handlers.
  ballConnections_ +=
      ball->MoveTweenPostFinished.Connect(WhileAlive(cancellation_.Token(), [this, raw] { BallOnMoveTweenFinished(*raw); }));
  ballConnections_ += ball->MovedThroughCell.Connect(
      WhileAlive(cancellation_.Token(), [this, raw](GridVector c) { BallOnMovedThroughCell(*raw, c); }));
  return *raw;
}

// Puts the ball furthest along the direction first, so that it has moved before the paths of those
// behind it are traced.
std::vector<BallModel*> GameModel::SortBalls(GridVector direction) const {
  std::vector<BallModel*> order;
  order.reserve(balls_.size());
  for (const auto& ball : balls_) order.push_back(ball.get());
  // A smaller key goes first. For direction (1, 0), balls at x = 1 and x = 4 get keys -1 and -4,
  // so the one at 4 leads; equal keys keep the order of the ids.
  auto key = [direction](const BallModel* b) {
    if (direction.x > 0) return -b->Cell().x;
    if (direction.x < 0) return b->Cell().x;
    if (direction.y > 0) return -b->Cell().y;
    return b->Cell().y;
  };
  std::stable_sort(order.begin(), order.end(), [&](const BallModel* a, const BallModel* b) { return key(a) < key(b); });
  return order;
}

// Lists the cells a slide enters, without the starting cell. Blockers end it before their cell,
// stopping tiles on their cell: from (1, 1) with direction (1, 0) and a wall at (5, 1) it gives x
// = 2, 3, 4, but a sticky tile at (3, 1) ends it at 3.
std::vector<GridVector> GameModel::GetPath(GridVector cell, GridVector direction) const {
  std::vector<GridVector> path;
  // A zero direction would test the ball's own cell forever or find the ball itself as a blocker,
  // so it yields no path.
  if (direction == GridVector::Zero) return path;
  GridVector current = cell;
  while (true) {
    const GridVector next = current + direction;
    if (state_.HasWall(next) || HasBallAt(next) || HasRaisedButtonAt(next)) break;
    path.push_back(next);
    // Corners are not listed here: a ball lands on one only when the cell beyond is blocked, and
    // otherwise slides across.
    if (StickyAt(next) || PortalAt(next) || X3At(next)) break;
    current = next;
  }
  return path;
}

void GameModel::MoveBall(GridVector direction) {
  if (resultType_ != GameResultType::Started) return;
  bool anyMoved = false;
  for (BallModel* ball : SortBalls(direction)) {
    // Each swipe starts a new chain, with this first slide as the entry that later slides are
    // compared with.
    chains_[static_cast<std::size_t>(ball->Id())] = {{ball->Cell(), direction}};
    const auto path = GetPath(ball->Cell(), direction);
    // The call stands left of the || so that it runs for each ball; the other way round, the first
    // ball that moved would keep the rest from moving.
    anyMoved = MoveBallAlong(*ball, path, direction) || anyMoved;
  }
  // A swipe that moves no ball costs no move and raises no event.
  if (!anyMoved) return;
  state_.SetMovesDone(state_.MovesDone() + 1);
  MoveDone();
  CompleteIfSolved();
}

bool GameModel::MoveBallAlong(BallModel& ball, const std::vector<GridVector>& path, GridVector direction) {
  if (path.empty()) return false;
  // The whole path is painted at once, not cell by cell as the tween passes.
  state_.FillCells(path);
  ball.Move(path.back(), direction);
  // The cell goes in by value, so CollectKey can clear keyPosition_ and still use it.
  if (keyPosition_ && std::find(path.begin(), path.end(), *keyPosition_) != path.end()) CollectKey(ball, *keyPosition_);
  PressButtonTiles(ball, path);
  return true;
}

void GameModel::CollectKey(BallModel& ball, GridVector cell) {
  if (!keyPosition_ || *keyPosition_ != cell) return;
  // Cleared before the event, so the key cannot be collected a second time from a handler.
  keyPosition_.reset();
  KeyCollected(ball);
}

// GetPath stops short of raised buttons, so those found on the path were not raised when it was
// traced. They are triggered as the slide begins; ProcessBallOnCell follows when the ball reaches
// the cell.
void GameModel::PressButtonTiles(BallModel& ball, const std::vector<GridVector>& path) {
  for (const auto& button : buttonTiles_) {
    if (std::find(path.begin(), path.end(), button->Position()) != path.end()) button->Trigger(&ball);
  }
}

void GameModel::BallOnMovedThroughCell(BallModel& ball, GridVector cell) {
  buttonService_->ProcessBallOnCell(ball, cell);
  if (CornerTileModel* corner = CornerAt(cell)) corner->Bounce();
  if (StickyTileModel* sticky = FirstAt(stickyTiles_, cell)) sticky->Pass();
}

void GameModel::BallOnMoveTweenFinished(BallModel& ball) {
  const GridVector cell = ball.Cell();
  if (X3TileModel* x3 = X3At(cell)) {
    engine::LogInfo(fmt::format("Ball at X3 tile {}", ToString(cell)));
    // Keep the tile alive through its own Collected handlers.
    const std::shared_ptr<X3TileModel> tile =
        *std::find_if(x3Tiles_.begin(), x3Tiles_.end(), [x3](const auto& t) { return t.get() == x3; });
    tile->Collect();
    // The tile works once: after this, slides no longer stop on its cell.
    x3Tiles_.erase(std::find(x3Tiles_.begin(), x3Tiles_.end(), tile));
    AddExtraBalls();
    FinishMoveBall(ball, ball.LastMoveDirection());
    return;
  }
  if (CornerTileModel* corner = CornerAt(cell)) {
    engine::LogInfo(fmt::format("Ball at corner {}", ToString(corner->Type())));
    FinishMoveBall(ball, corner->Reflect(ball.LastMoveDirection()));
    return;
  }
  // A portal without a partner falls through to the end of the method, and the ball rests on it.
  if (PortalTileModel* portal = PortalAt(cell)) {
    if (PortalTileModel* partner = PartnerOf(*portal)) {
      engine::LogInfo(fmt::format("Portal {} at {} > {}", portal->PortalId(), ToString(cell),
                                  ToString(partner->Position())));
      portal->EnterBall();
      partner->ExitBall();
      TranslateBall(ball, partner->Position());
      // The ball leaves the partner in the direction it came in with.
      FinishMoveBall(ball, ball.LastMoveDirection());
      return;
    }
  }
  ball.CompleteMove();
}

// Continues a chain from the ball's current cell after a tile effect. If the effect itself
// completed the level, say by painting a portal's exit, no further slide starts.
void GameModel::FinishMoveBall(BallModel& ball, GridVector direction) {
  if (resultType_ != GameResultType::Started) return;
  auto& chain = chains_[static_cast<std::size_t>(ball.Id())];
  const ChainStep step{ball.Cell(), direction};
  // Both cell and direction must match. Crossing the same cell another way is allowed, but a chain
  // begun at (1, 1) heading right ends when tiles send the ball back to (1, 1) heading right.
  if (std::find(chain.begin(), chain.end(), step) != chain.end()) {
    // The chain came back to a slide it already made: it would repeat forever.
    ball.CompleteMove();
    return;
  }
  chain.push_back(step);
  const auto path = GetPath(ball.Cell(), direction);
  if (MoveBallAlong(ball, path, direction)) {
    CompleteIfSolved();
  } else {
    ball.CompleteMove();
  }
}

void GameModel::TranslateBall(BallModel& ball, GridVector cell) {
  // The exit cell needs its own painting and key check, because the next path starts one cell
  // beyond it.
  state_.FillCell(cell);
  ball.Translate(cell);
  CollectKey(ball, cell);
  CompleteIfSolved();
}

void GameModel::AddExtraBalls() {
  if (resultType_ != GameResultType::Started) return;
  std::vector<GridVector> candidates;
  for (int y = 0; y < level_.Height(); ++y) {
    for (int x = 0; x < level_.Width(); ++x) {
      const GridVector cell{x, y};
      if (!state_.HasWall(cell) && !HasBallAt(cell)) candidates.push_back(cell);
    }
  }
  if (candidates.empty()) return;
  Utilities::Shuffle(candidates, *services_.random);
  // The shuffled cells are all different, so no two new balls share one. With fewer free cells
  // than EXTRA_BALLS_COUNT, each free cell gets a ball.
  const int count = std::min(EXTRA_BALLS_COUNT, static_cast<int>(candidates.size()));
  for (int i = 0; i < count; ++i) {
    const GridVector cell = candidates[static_cast<std::size_t>(i)];
    BallModel& ball = AddBall(cell);
    BallAdded(ball);
    CollectKey(ball, cell);
  }
  state_.SetExtraBallsUsedCount(state_.ExtraBallsUsedCount() + 1);
  ExtraBallsAdded();
  // New balls paint their cells and may finish the level, but this is checked only after all have
  // been added and announced.
  CompleteIfSolved();
}

void GameModel::CompleteIfSolved() {
  if (resultType_ != GameResultType::Started || !state_.IsSolved()) return;
  resultType_ = GameResultType::Complete;
  GameOver();
}

const StickyTileModel* GameModel::StickyAt(GridVector cell) const { return FirstAt(stickyTiles_, cell); }
CornerTileModel* GameModel::CornerAt(GridVector cell) const { return FirstAt(cornerTiles_, cell); }
X3TileModel* GameModel::X3At(GridVector cell) const { return FirstAt(x3Tiles_, cell); }
PortalTileModel* GameModel::PortalAt(GridVector cell) const { return FirstAt(portalTiles_, cell); }

PortalTileModel* GameModel::PartnerOf(const PortalTileModel& portal) const {
  for (const auto& t : portalTiles_) {
    // The position check rules out a second portal on the same cell, which would send the ball to
    // where it already is.
    if (t.get() != &portal && t->PortalId() == portal.PortalId() && t->Position() != portal.Position()) return t.get();
  }
  return nullptr;
}

bool GameModel::HasBallAt(GridVector cell) const {
  return std::any_of(balls_.begin(), balls_.end(), [cell](const auto& b) { return b->Cell() == cell; });
}

bool GameModel::HasRaisedButtonAt(GridVector cell) const {
  return std::any_of(buttonTiles_.begin(), buttonTiles_.end(),
                     [cell](const auto& b) { return b->IsActive() && b->Position() == cell; });
}

}  // namespace BW::Gameplay
