#pragma once
// Drives the balls of a game model headless, with the ball view's own kinematics, so tools and
// tests play exactly what the game shows. Each slide starts at BallStartVelocity and accelerates
// at BallAcceleration (read from the debug options when the slide starts) and lasts
// T = (sqrt(u^2 + 2aL) - u) / a for L cells. On every frame's Tweens phase it advances each slide
// by the scaled frame time and reports, in order, every cell the ball has come nearer to than to
// the previous one (the k-th once it has gone k - 0.5 cells; a position exactly halfway counts as
// the even cell, as the view's rounding does); on the frame
// the time is up it reports the rest and calls FinishMovement.
// A slide is first advanced on the frame after the one it started in, so a slide never ends
// inside the call that started it (the model settles a whole swipe before any slide ends).
// The driver observes the model's balls, including those added later, and drops its slides once
// the model is disposed; it must not outlive the model.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Signal.h"
#include "gameplay/IGameModel.h"
#include "servicemenu/DebugOptions.h"

namespace BW::Gameplay {

class SlideDriver {
 public:
  // options null: DebugOptions::Current().
  SlideDriver(IGameModel& model, engine::FrameLoop& loop, std::shared_ptr<ServiceMenu::DebugOptions> options = nullptr);
  SlideDriver(const SlideDriver&) = delete;
  SlideDriver& operator=(const SlideDriver&) = delete;

  // Seconds a slide of `length` cells lasts from speed u with acceleration a.
  static double SlideDuration(double length, double u, double a);

  // True while a slide is animating.
  bool IsSliding() const { return !slides_.empty(); }

  // Steps the loop by dt until no slide is left (button drops are not waited for). Returns false
  // when slides are still running after maxSeconds. Call outside a frame.
  bool Settle(double dt = 1.0 / 60.0, double maxSeconds = 60.0);
  // One swipe, then Settle. Returns false when the slides did not settle.
  bool PlaySwipe(GridVector direction, double dt = 1.0 / 60.0, double maxSeconds = 60.0);

 private:
  struct Slide {
    BallModel* ball;
    GridVector from;
    GridVector to;
    double u;
    double a;
    double duration;
    double elapsed = 0;
    int length = 0;
    int reported = 0;
    std::uint64_t startFrame = 0;
    bool done = false;
  };

  void Watch(BallModel& ball);
  void OnMoveTriggered(BallModel& ball, GridVector from, GridVector to);
  void Tick(const engine::FrameTime& time);
  // Cells after the start the ball counts as having reached once it has travelled that far.
  static int CellsReached(const Slide& slide, double travelled);
  void ReportCells(std::size_t index, int upTo);

  static constexpr std::uint64_t kNotInFrame = ~std::uint64_t{0};

  IGameModel& model_;
  engine::FrameLoop& loop_;
  std::shared_ptr<ServiceMenu::DebugOptions> options_;
  std::vector<Slide> slides_;
  engine::ConnectionBag connections_;
  engine::CancellationToken cancellation_;
  engine::ScopedConnection ticker_;
};

}  // namespace BW::Gameplay
