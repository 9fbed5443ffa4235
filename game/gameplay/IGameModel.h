#pragma once
// The model of the level in play: the painting state, the balls, the special tiles and the key.
// It settles each slide when the slide begins (paths, painting, completion); the ball drivers then
// replay it and report back. Views only read it, subscribe to its events and call the ball reports.
// Main thread only; every event is raised synchronously inside the call that causes it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/core/Signal.h"
#include "gameplay/BallModel.h"
#include "gameplay/ButtonTileModel.h"
#include "gameplay/CornerTileModel.h"
#include "gameplay/GameState.h"
#include "gameplay/GameTypes.h"
#include "gameplay/Level.h"
#include "gameplay/PortalTileModel.h"
#include "gameplay/StickyTileModel.h"
#include "gameplay/X3TileModel.h"

namespace BW::Gameplay {

class IGameModel {
 public:
  virtual ~IGameModel() = default;

  virtual const std::string& LevelId() const = 0;
  virtual int LevelIndex() const = 0;
  // The level number shown to the player.
  int LevelNumber() const { return LevelIndex() + 1; }
  virtual Gameplay::LevelCategory LevelCategory() const = 0;
  virtual Gameplay::LoadGameType GameLoadType() const = 0;
  virtual void SetGameLoadType(Gameplay::LoadGameType type) = 0;
  virtual const GameState& State() const = 0;
  // Where the level stands: None until Start, Started while it takes swipes and hints, Complete
  // once finished. Read-only here; only the model itself moves it on.
  virtual GameResultType ResultType() const = 0;
  // Cancelled by Dispose; per-level tasks end on it.
  virtual engine::CancellationToken Cancellation() const = 0;
  virtual const Gameplay::Level& Level() const = 0;
  // In creation order; index = Id.
  virtual const std::vector<std::shared_ptr<BallModel>>& Balls() const = 0;
  virtual bool IsAnyBallMoving() const = 0;
  virtual const std::vector<std::shared_ptr<StickyTileModel>>& StickyTiles() const = 0;
  virtual const std::vector<std::shared_ptr<CornerTileModel>>& CornerTiles() const = 0;
  virtual const std::vector<std::shared_ptr<ButtonTileModel>>& ButtonTiles() const = 0;
  virtual const std::vector<std::shared_ptr<PortalTileModel>>& PortalTiles() const = 0;
  // Collected tiles leave this list.
  virtual const std::vector<std::shared_ptr<X3TileModel>>& X3Tiles() const = 0;
  virtual const GameModelInitData& InitData() const = 0;
  // The key not yet collected, or none.
  virtual std::optional<GridVector> KeyPosition() const = 0;
  // True once InitKey was called; stays true after the key is collected.
  virtual bool HasInitialKey() const = 0;
  virtual bool IsHardLevel() const = 0;
  virtual bool IsBonusLevel() const = 0;

  // Places the key; allowed in any state.
  virtual void InitKey(GridVector cell) = 0;
  // None -> Started; ignored in any other state.
  virtual void Start() = 0;
  // Started -> None, then GameRestarted; ignored otherwise.
  virtual void Restart() = 0;
  // Completes the level (GameOver) unless it is already Complete.
  virtual void Solve() = 0;
  // One swipe; only while Started.
  virtual void MoveBall(GridVector direction) = 0;
  // Adds up to two balls on free floor; only while Started.
  virtual void AddExtraBalls() = 0;
  // Only while Started: marks the hint active, then DirectionHintActivated.
  virtual void ActivateDirectionHint() = 0;
  // True with the first sticky tile at the cell (stored in *tile when given).
  virtual bool IsStickyTile(GridVector cell, std::shared_ptr<StickyTileModel>* tile = nullptr) const = 0;
  // Cancels Cancellation and stops pending button drops without running them. Idempotent.
  virtual void Dispose() = 0;

  engine::Signal<> GameRestarted;
  engine::Signal<> GameOver;
  engine::Signal<BallModel&> BallAdded;
  engine::Signal<> ExtraBallsAdded;
  engine::Signal<> DirectionHintActivated;
  engine::Signal<> MoveDone;
  engine::Signal<BallModel&> KeyCollected;
};

}  // namespace BW::Gameplay
