#pragma once
// Drives the slides of a game model's balls, for the game's ball views and for headless play
// alike, so tools and tests play exactly what the game shows. Each slide is a BallSlide starting
// at BallStartVelocity and accelerating at BallAcceleration (read from the debug options when the
// slide starts); the ball views place their balls from SlideOf().
//
// Slides run on exact times, not on frames: a slide the model starts begins at the scaled clock's
// time of that call, and one started while another ends (a corner, a portal, an x3 tile) begins at
// that end. On every frame's Tweens phase the driver carries out, in order of their exact times,
// every cell report (MoveThrough) and slide end (FinishMovement) due by the frame's time, across
// all balls, including continuations started in that same frame. So the order of events, and the
// result of a swipe, do not depend on the frame rate. A slide started in a frame has no event due
// in it, so a slide never ends inside the call that started it (the model settles a whole swipe
// before any slide ends).
// The driver observes the model's balls, including those added later, and drops its slides once
// the model is disposed.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Signal.h"
#include "gameplay/BallSlide.h"
#include "gameplay/IGameModel.h"
#include "servicemenu/DebugOptions.h"

namespace BW::Gameplay {

class SlideDriver {
 public:
  // options null: DebugOptions::Current().
  SlideDriver(IGameModel& model, engine::FrameLoop& loop, std::shared_ptr<ServiceMenu::DebugOptions> options = nullptr);
  ~SlideDriver();
  SlideDriver(const SlideDriver&) = delete;
  SlideDriver& operator=(const SlideDriver&) = delete;

  // Seconds a slide of `length` cells lasts from speed u with acceleration a.
  static double SlideDuration(double length, double u, double a) { return BallSlide::Duration(length, u, a); }

  // The slide a ball is making and the seconds of it gone by the scaled clock's time, or none when
  // the ball stands still.
  struct BallSlideState {
    BallSlide motion;
    double elapsed = 0;
  };
  std::optional<BallSlideState> SlideOf(const BallModel& ball) const;

  // True while a slide of a live model is animating.
  bool IsSliding() const { return !slides_.empty() && !cancellation_.IsCancellationRequested(); }

  // Steps the loop by dt until no slide is left (button drops are not waited for). Returns false
  // when slides are still running after maxSeconds. Call outside a frame.
  bool Settle(double dt = 1.0 / 60.0, double maxSeconds = 60.0);
  // One swipe, then Settle. Returns false when the slides did not settle.
  bool PlaySwipe(GridVector direction, double dt = 1.0 / 60.0, double maxSeconds = 60.0);

 private:
  // Clock times of a swipe: where its first slides began, and seconds after that. Times within one
  // swipe are compared as offsets, so they come out the same whenever the swipe began.
  struct SwipeTime {
    double origin = 0;
    double offset = 0;
    bool operator<(const SwipeTime& other) const {
      return origin == other.origin ? offset < other.offset : origin + offset < other.origin + other.offset;
    }
  };
  struct Slide {
    BallModel* ball;
    BallSlide motion;
    SwipeTime begin;
    int reported = 0;
    bool done = false;
  };
  // The earliest report or end due by `now`: the slide's index, and whether it is its end.
  struct Due {
    std::size_t index;
    bool end;
    SwipeTime at;
  };

  void Watch(BallModel& ball);
  void OnMoveTriggered(BallModel& ball, GridVector from, GridVector to);
  void Tick(const engine::FrameTime& time);
  std::optional<Due> NextDue(double now) const;
  // Reports cells up to `upTo`; false when a handler ended the driver or the slide.
  bool ReportCells(std::size_t index, int upTo, const engine::CancellationToken& alive);

  IGameModel& model_;
  engine::FrameLoop& loop_;
  std::shared_ptr<ServiceMenu::DebugOptions> options_;
  std::vector<Slide> slides_;
  std::optional<SwipeTime> eventTime_;  // while an event is carried out: its time, for slides it starts
  engine::ConnectionBag connections_;
  engine::CancellationToken cancellation_;  // the model's
  engine::CancellationTokenSource lifetime_;  // the driver's own, cancelled when it is destroyed
  engine::ScopedConnection ticker_;
};

}  // namespace BW::Gameplay
