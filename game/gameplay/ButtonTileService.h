#pragma once
// Runs the level's button tiles: presses a button when its triggering ball reaches it, raises it
// when that ball reports the next cell, and drops it again after DebugOptions::ButtonTileActiveTime
// seconds of scaled frame time (read when the button rises). The drops are checked in the frame
// loop's Tasks phase. Owned by the game model, which disposes it with itself.

#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Signal.h"
#include "gameplay/ButtonTileModel.h"
#include "servicemenu/DebugOptions.h"

namespace BW::Gameplay {

class ButtonTileService {
 public:
  // `loop` may be null only for levels that never raise a button; a raise without a loop logs an
  // error and the button stays up.
  ButtonTileService(std::vector<std::shared_ptr<ButtonTileModel>> buttons, engine::FrameLoop* loop,
                    std::shared_ptr<ServiceMenu::DebugOptions> options);
  ~ButtonTileService() { Dispose(); }
  ButtonTileService(const ButtonTileService&) = delete;
  ButtonTileService& operator=(const ButtonTileService&) = delete;

  // A ball's driver reported `cell`: in list order, each button that is down and triggered by this
  // ball is raised (it was pressed and the cell is another one) or pressed (the cell is its own).
  void ProcessBallOnCell(BallModel& ball, GridVector cell);
  // Stops every pending drop without running it, at once: not even a ticker of the frame phase
  // under way runs again. Idempotent.
  void Dispose();

 private:
  void CheckDrops(const engine::FrameTime& time);

  std::vector<std::shared_ptr<ButtonTileModel>> buttons_;
  engine::FrameLoop* loop_;
  std::shared_ptr<ServiceMenu::DebugOptions> options_;
  engine::CancellationTokenSource lifetime_;  // cancelled by Dispose; the ticker checks it first
  engine::ScopedConnection ticker_;
  bool disposed_ = false;
};

}  // namespace BW::Gameplay
