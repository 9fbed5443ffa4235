#include "gameplay/SlideDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

double SlideDriver::SlideDuration(double length, double u, double a) {
  if (a <= 0) return u > 0 ? length / u : 0.0;
  return (std::sqrt(u * u + 2.0 * a * length) - u) / a;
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
  Slide slide{&ball, from, to, options_->BallStartVelocity(), options_->BallAcceleration(), 0.0,
              eventTime_.value_or(SwipeTime{loop_.Now(engine::Clock::Scaled), 0.0})};
  slide.length = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
  slide.duration = SlideDuration(slide.length, slide.u, slide.a);
  slides_.push_back(slide);
  ball.StartMovement(from, to, static_cast<float>(slide.duration));
}

double SlideDriver::Travelled(const Slide& slide, double seconds) {
  return slide.u * seconds + 0.5 * slide.a * seconds * seconds;
}

int SlideDriver::CellsReached(const Slide& slide, double travelled) {
  // The view rounds its position to the nearest cell, halves to even, so a ball exactly halfway
  // between two cells counts as on the even one: the parity of the start matters, not only the travel.
  const bool alongX = slide.to.x != slide.from.x;
  const int from = alongX ? slide.from.x : slide.from.y;
  const int to = alongX ? slide.to.x : slide.to.y;
  const double position = from + (to > from ? travelled : -travelled);
  const auto cell = static_cast<long long>(std::nearbyint(position));
  return static_cast<int>(std::clamp<long long>(std::llabs(cell - from), 0, slide.length));
}

std::optional<SlideDriver::Due> SlideDriver::NextDue(double now) const {
  std::optional<Due> next;
  for (std::size_t i = 0; i < slides_.size(); ++i) {
    const Slide& s = slides_[i];
    if (s.done) continue;
    const double elapsed = (now - s.begin.origin) - s.begin.offset;
    std::optional<Due> due;
    if (s.reported < s.length && CellsReached(s, Travelled(s, elapsed)) > s.reported) {
      const double reach = SlideDuration(s.reported + 0.5, s.u, s.a);
      due = Due{i, false, {s.begin.origin, s.begin.offset + reach}};
    } else if (elapsed >= s.duration) {
      due = Due{i, true, {s.begin.origin, s.begin.offset + s.duration}};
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
    const GridVector step{(slide.to.x > slide.from.x) - (slide.to.x < slide.from.x),
                          (slide.to.y > slide.from.y) - (slide.to.y < slide.from.y)};
    slides_[index].reported = i + 1;
    slide.ball->MoveThrough(slide.from + step * (i + 1));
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
    } else if (ReportCells(due->index, slide.length, alive)) {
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
