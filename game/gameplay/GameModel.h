#pragma once
// The game model of one level, the only IGameModel: built from a parsed level each time the level
// is opened or restarted. It owns the GameState, the balls, the tile models, the button service
// and the key, and carries out the move rule:
//   - a swipe moves the balls one by one, farthest ahead first; each slide's path, painting, key
//     and buttons are settled when the slide begins;
//   - the ball's driver reports each passed cell (buttons, corner bounces, sticky passes) and the
//     slide's end, where an x3 tile, a corner or a paired portal continues the move;
//   - a continuation that would start again from a cell and direction already used in the same
//     chain ends the chain with MoveCompleted, so facing portals or rings of corners cannot loop.
// Views only read it and subscribe; the ball drivers call StartMovement/MoveThrough/FinishMovement.

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/random/IRandom.h"
#include "gameplay/ButtonTileService.h"
#include "gameplay/IGameModel.h"
#include "servicemenu/DebugOptions.h"

namespace BW::Gameplay {

// What a model needs beyond its level: the shared random generator (extra balls), the frame loop
// (button drops) and the debug options (button time). Empty members take the run's defaults:
// a generator seeded from entropy, FrameLoop::Current() and DebugOptions::Current().
struct GameModelServices {
  std::shared_ptr<engine::IRandom> random;
  engine::FrameLoop* loop = nullptr;
  std::shared_ptr<ServiceMenu::DebugOptions> options;
};

class GameModel final : public IGameModel {
 public:
  // The most balls one x3 tile adds.
  static constexpr int EXTRA_BALLS_COUNT = 2;

  GameModel(Gameplay::Level level, GameModelInitData initData, GameModelServices services = {});
  ~GameModel() override;
  GameModel(const GameModel&) = delete;
  GameModel& operator=(const GameModel&) = delete;

  const std::string& LevelId() const override { return level_.Id; }
  int LevelIndex() const override { return initData_.LevelIndex; }
  Gameplay::LevelCategory LevelCategory() const override { return initData_.LevelCategory; }
  Gameplay::LoadGameType GameLoadType() const override { return loadType_; }
  void SetGameLoadType(Gameplay::LoadGameType type) override { loadType_ = type; }
  const GameState& State() const override { return state_; }
  engine::CancellationToken Cancellation() const override { return cancellation_.Token(); }
  const Gameplay::Level& Level() const override { return level_; }
  const std::vector<std::shared_ptr<BallModel>>& Balls() const override { return balls_; }
  bool IsAnyBallMoving() const override;
  const std::vector<std::shared_ptr<StickyTileModel>>& StickyTiles() const override { return stickyTiles_; }
  const std::vector<std::shared_ptr<CornerTileModel>>& CornerTiles() const override { return cornerTiles_; }
  const std::vector<std::shared_ptr<ButtonTileModel>>& ButtonTiles() const override { return buttonTiles_; }
  const std::vector<std::shared_ptr<PortalTileModel>>& PortalTiles() const override { return portalTiles_; }
  const std::vector<std::shared_ptr<X3TileModel>>& X3Tiles() const override { return x3Tiles_; }
  const GameModelInitData& InitData() const override { return initData_; }
  std::optional<GridVector> KeyPosition() const override { return keyPosition_; }
  bool HasInitialKey() const override { return hasInitialKey_; }
  bool IsHardLevel() const override { return initData_.LevelMarker == LevelMarker::Hard; }
  bool IsBonusLevel() const override { return initData_.LevelMarker == LevelMarker::Bonus; }

  void InitKey(GridVector cell) override;
  void Start() override;
  void Restart() override;
  void Solve() override;
  void MoveBall(GridVector direction) override;
  void AddExtraBalls() override;
  void ActivateDirectionHint() override;
  bool IsStickyTile(GridVector cell, std::shared_ptr<StickyTileModel>* tile = nullptr) const override;
  void Dispose() override;

  GameResultType ResultType() const override { return resultType_; }
  void SetResultType(GameResultType type) { resultType_ = type; }

  // The cells a slide from `cell` in `direction` would enter now, in order (empty: no move).
  std::vector<GridVector> GetPath(GridVector cell, GridVector direction) const;

 private:
  using ChainStep = std::pair<GridVector, GridVector>;  // start cell, direction

  BallModel& AddBall(GridVector cell);
  std::vector<BallModel*> SortBalls(GridVector direction) const;
  bool MoveBallAlong(BallModel& ball, const std::vector<GridVector>& path, GridVector direction);
  void CollectKey(BallModel& ball, GridVector cell);
  void PressButtonTiles(BallModel& ball, const std::vector<GridVector>& path);
  void BallOnMovedThroughCell(BallModel& ball, GridVector cell);
  void BallOnMoveTweenFinished(BallModel& ball);
  void FinishMoveBall(BallModel& ball, GridVector direction);
  void TranslateBall(BallModel& ball, GridVector cell);
  // Started with no Empty cell left: Complete, then GameOver.
  void CompleteIfSolved();

  const StickyTileModel* StickyAt(GridVector cell) const;
  CornerTileModel* CornerAt(GridVector cell) const;
  X3TileModel* X3At(GridVector cell) const;
  PortalTileModel* PortalAt(GridVector cell) const;
  PortalTileModel* PartnerOf(const PortalTileModel& portal) const;
  bool HasBallAt(GridVector cell) const;
  bool HasRaisedButtonAt(GridVector cell) const;

  engine::CancellationTokenSource cancellation_;
  std::vector<std::shared_ptr<BallModel>> balls_;
  std::vector<std::vector<ChainStep>> chains_;  // per ball Id: the slides of its current chain
  GameModelServices services_;
  std::unique_ptr<ButtonTileService> buttonService_;
  GameState state_;
  Gameplay::LoadGameType loadType_ = Gameplay::LoadGameType::New;
  GameResultType resultType_ = GameResultType::None;
  Gameplay::Level level_;
  std::vector<std::shared_ptr<StickyTileModel>> stickyTiles_;
  std::vector<std::shared_ptr<CornerTileModel>> cornerTiles_;
  std::vector<std::shared_ptr<ButtonTileModel>> buttonTiles_;
  std::vector<std::shared_ptr<PortalTileModel>> portalTiles_;
  std::vector<std::shared_ptr<X3TileModel>> x3Tiles_;
  GameModelInitData initData_;
  std::optional<GridVector> keyPosition_;
  bool hasInitialKey_ = false;
  bool disposed_ = false;
  engine::ConnectionBag ballConnections_;
};

}  // namespace BW::Gameplay
