#include "gameplay/SlideDriver.h"

#include <algorithm>

#include "gameplay/LifetimeGuard.h"

namespace BW::Gameplay {

SlideDriver::SlideDriver(IGameModel& model, engine::FrameLoop& loop, std::shared_ptr<ServiceMenu::DebugOptions> options)
    : model_(model),
      loop_(loop),
      options_(options ? std::move(options) : ServiceMenu::DebugOptions::Current()),
      cancellation_(model.Cancellation()) {
  for (const auto& ball : model_.Balls()) Watch(*ball);
  connections_ += model_.BallAdded.Connect(WhileAlive(lifetime_.Token(), [this](BallModel& ball) { Watch(ball); }));
  ticker_ = loop_.AddTicker(engine::FramePhase::Tweens,
                            WhileAlive(lifetime_.Token(), [this](const engine::FrameTime& t) { Tick(t); }));
}

SlideDriver::~SlideDriver() { lifetime_.Cancel(); }

std::optional<SlideDriver::BallSlideState> SlideDriver::SlideOf(const BallModel& ball) const {
  if (cancellation_.IsCancellationRequested()) return std::nullopt;
  const double now = loop_.Now(engine::Clock::Scaled);
  // The latest slide of the ball: a continuation started at an earlier one's end replaces it.
  for (auto it = slides_.rbegin(); it != slides_.rend(); ++it) {
    if (it->ball != &ball || it->done) continue;
    const double elapsed = (now - it->begin.origin) - it->begin.offset;
    return BallSlideState{it->motion, std::clamp(elapsed, 0.0, it->motion.Duration())};
  }
  return std::nullopt;
}

void SlideDriver::Watch(BallModel& ball) {
  BallModel* raw = &ball;
  connections_ += ball.MoveTriggered.Connect(
      WhileAlive(lifetime_.Token(), [this, raw](GridVector from, GridVector to) { OnMoveTriggered(*raw, from, to); }));
}

void SlideDriver::OnMoveTriggered(BallModel& ball, GridVector from, GridVector to) {
  // A new slide of a ball replaces one still running, as a restarted tween would.
  for (Slide& s : slides_) {
    if (s.ball == &ball) s.done = true;
  }
  const Slide slide{&ball, BallSlide(from, to, options_->BallStartVelocity(), options_->BallAcceleration()),
                    eventTime_.value_or(SwipeTime{loop_.Now(engine::Clock::Scaled), 0.0})};
  slides_.push_back(slide);
  ball.StartMovement(from, to, static_cast<float>(slide.motion.Duration()));
}

std::optional<SlideDriver::Due> SlideDriver::NextDue(double now) const {
  std::optional<Due> next;
  for (std::size_t i = 0; i < slides_.size(); ++i) {
    const Slide& s = slides_[i];
    if (s.done) continue;
    const double elapsed = (now - s.begin.origin) - s.begin.offset;
    std::optional<Due> due;
    if (s.reported < s.motion.Length() && s.motion.CellsReached(elapsed) > s.reported) {
      due = Due{i, false, {s.begin.origin, s.begin.offset + s.motion.ReachTime(s.reported + 1)}};
    } else if (elapsed >= s.motion.Duration()) {
      due = Due{i, true, {s.begin.origin, s.begin.offset + s.motion.Duration()}};
    }
    // Equal times keep the order the slides started in.
    if (due && (!next || due->at < next->at)) next = due;
  }
  return next;
}

bool SlideDriver::ReportCells(std::size_t index, int upTo, const engine::CancellationToken& alive) {
  // Handlers of a report may start other slides, so the slide is looked up again each time.
  for (int i = slides_[index].reported; i < upTo; i = slides_[index].reported) {
    const Slide& slide = slides_[index];
    slides_[index].reported = i + 1;
    slide.ball->MoveThrough(slide.motion.CellAt(i + 1));
    if (alive.IsCancellationRequested() || cancellation_.IsCancellationRequested() || slides_[index].done) return false;
  }
  return true;
}

void SlideDriver::Tick(const engine::FrameTime& time) {
  // Handlers may destroy this driver (a level closed from a ball's event): after each event only
  // this copy of its token may be read.
  const engine::CancellationToken alive = lifetime_.Token();
  const double now = time.Now(engine::Clock::Scaled);
  while (!cancellation_.IsCancellationRequested()) {
    const std::optional<Due> due = NextDue(now);
    if (!due) break;
    eventTime_ = due->at;
    Slide& slide = slides_[due->index];
    if (!due->end) {
      ReportCells(due->index, slide.reported + 1, alive);
    } else if (ReportCells(due->index, slide.motion.Length(), alive)) {
      slides_[due->index].done = true;
      // May append a continuation, which starts at this end; index access stays valid.
      slides_[due->index].ball->FinishMovement();
    }
    if (alive.IsCancellationRequested()) return;
  }
  eventTime_.reset();
  // A disposed model's level is gone from the screen; its slides die with their views.
  if (cancellation_.IsCancellationRequested()) slides_.clear();
  std::erase_if(slides_, [](const Slide& s) { return s.done; });
}

bool SlideDriver::Settle(double dt, double maxSeconds) {
  double waited = 0;
  while (IsSliding()) {
    if (waited >= maxSeconds) return false;
    loop_.Step(dt);
    waited += dt;
  }
  return true;
}

bool SlideDriver::PlaySwipe(GridVector direction, double dt, double maxSeconds) {
  model_.MoveBall(direction);
  return Settle(dt, maxSeconds);
}

}  // namespace BW::Gameplay
