#include "gameplay/SlideDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace BW::Gameplay {

SlideDriver::SlideDriver(IGameModel& model, engine::FrameLoop& loop, std::shared_ptr<ServiceMenu::DebugOptions> options)
    : model_(model),
      loop_(loop),
      options_(options ? std::move(options) : ServiceMenu::DebugOptions::Current()),
      cancellation_(model.Cancellation()) {
  for (const auto& ball : model_.Balls()) Watch(*ball);
  connections_ += model_.BallAdded.Connect([this](BallModel& ball) { Watch(ball); });
  ticker_ = loop_.AddTicker(engine::FramePhase::Tweens, [this](const engine::FrameTime& t) { Tick(t); });
}

double SlideDriver::SlideDuration(double length, double u, double a) {
  if (a <= 0) return u > 0 ? length / u : 0.0;
  return (std::sqrt(u * u + 2.0 * a * length) - u) / a;
}

void SlideDriver::Watch(BallModel& ball) {
  BallModel* raw = &ball;
  connections_ += ball.MoveTriggered.Connect([this, raw](GridVector from, GridVector to) { OnMoveTriggered(*raw, from, to); });
}

void SlideDriver::OnMoveTriggered(BallModel& ball, GridVector from, GridVector to) {
  // A new slide of a ball replaces one still running, as a restarted tween would.
  for (Slide& s : slides_) {
    if (s.ball == &ball) s.done = true;
  }
  Slide slide{&ball, from, to, options_->BallStartVelocity(), options_->BallAcceleration(), 0.0};
  slide.length = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
  slide.duration = SlideDuration(slide.length, slide.u, slide.a);
  // Only a slide started inside a frame has to sit that frame out.
  slide.startFrame = loop_.InFrame() ? loop_.Time().frameCount : kNotInFrame;
  slides_.push_back(slide);
  ball.StartMovement(from, to, static_cast<float>(slide.duration));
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

void SlideDriver::ReportCells(std::size_t index, int upTo) {
  // Handlers of a report may start other slides, so the slide is looked up again each time.
  for (int i = slides_[index].reported; i < upTo; i = slides_[index].reported) {
    const Slide& slide = slides_[index];
    const GridVector step{(slide.to.x > slide.from.x) - (slide.to.x < slide.from.x),
                          (slide.to.y > slide.from.y) - (slide.to.y < slide.from.y)};
    slides_[index].reported = i + 1;
    slide.ball->MoveThrough(slide.from + step * (i + 1));
    if (slides_[index].done) return;
  }
}

void SlideDriver::Tick(const engine::FrameTime& time) {
  // A disposed model's level is gone from the screen; its slides die with their views.
  if (cancellation_.IsCancellationRequested()) {
    slides_.clear();
    return;
  }
  // Slides started in this frame (continuations made by a slide that ends here) wait for the next.
  const std::size_t count = slides_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (slides_[i].done || slides_[i].startFrame == time.frameCount) continue;
    slides_[i].elapsed += time.deltaTime;
    if (slides_[i].elapsed < slides_[i].duration) {
      const double t = slides_[i].elapsed;
      const double travelled = slides_[i].u * t + 0.5 * slides_[i].a * t * t;
      ReportCells(i, CellsReached(slides_[i], travelled));
      continue;
    }
    ReportCells(i, slides_[i].length);
    if (slides_[i].done) continue;
    slides_[i].done = true;
    BallModel* ball = slides_[i].ball;
    // May append a continuation to slides_; index access stays valid.
    ball->FinishMovement();
  }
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
