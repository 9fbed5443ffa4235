/*
 * Drives the buttons from two inputs: cells reported by balls and frame ticks. ProcessBallOnCell
 * presses or raises a button and stores the drop deadline on it, and CheckDrops lowers it once the
 * scaled clock gets there. Both raise signals in mid-loop, so disposed_ is tested again inside the
 * loops.
 */
#include "gameplay/ButtonTileService.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "gameplay/LifetimeGuard.h"

namespace BW::Gameplay {

namespace {
// Accumulated frame times (1/60 steps) land a hair short of the exact sum.
constexpr double kDropTolerance = 1e-9;
}  // namespace

ButtonTileService::ButtonTileService(std::vector<std::shared_ptr<ButtonTileModel>> buttons, engine::FrameLoop* loop,
                                     std::shared_ptr<ServiceMenu::DebugOptions> options)
    : buttons_(std::move(buttons)), loop_(loop), options_(std::move(options)) {
  if (!options_) options_ = ServiceMenu::DebugOptions::Current();
  if (!buttons_.empty() && loop_ != nullptr) {
    ticker_ = loop_->AddTicker(engine::FramePhase::Tasks,
                               WhileAlive(lifetime_.Token(), [this](const engine::FrameTime& t) { CheckDrops(t); }));
  }
}

void ButtonTileService::ProcessBallOnCell(BallModel& ball, GridVector cell) {
  for (const auto& button : buttons_) {
    if (button->IsActive() || button->TriggeredBall() != &ball) continue;
    // Press and rise take two reports: for a button at (4,1), cell (4,1) presses it and (5,1)
    // raises it. A repeated (4,1) changes nothing.
    if (button->WasPressed() && cell != button->Position()) {
      button->Activate();
      // A listener of Activated may have disposed the service, and a timer set now would stay
      // pending with no ticker to clear it.
      if (disposed_) continue;
      if (loop_ == nullptr) {
        engine::LogError(fmt::format("Button tile {} raised without a frame loop; it will not drop",
                                     ToString(button->Position())));
        continue;
      }
      button->hasTimer_ = true;
      button->dropTime_ = loop_->Now(engine::Clock::Scaled) + options_->ButtonTileActiveTime();
    } else if (!button->WasPressed() && cell == button->Position()) {
      button->Press();
    }
  }
}

void ButtonTileService::CheckDrops(const engine::FrameTime& time) {
  const double now = time.Now(engine::Clock::Scaled);
  for (const auto& button : buttons_) {
    if (disposed_) return;
    if (button->hasTimer_ && now + kDropTolerance >= button->dropTime_) {
      // Cleared before Deactivate, so its listeners see no pending drop.
      button->hasTimer_ = false;
      button->Deactivate();
    }
  }
}

void ButtonTileService::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  lifetime_.Cancel();
  ticker_.Disconnect();
  for (const auto& button : buttons_) button->hasTimer_ = false;
}

}  // namespace BW::Gameplay
