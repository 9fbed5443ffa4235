#pragma once
// The motion of one slide, in closed form: the ball leaves `from` at speed u and accelerates at a
// toward `to` (cells per second and per second squared), so after t seconds it has gone
// u t + a t^2 / 2 cells, and a slide of L cells lasts T = (sqrt(u^2 + 2aL) - u) / a.
// The k-th cell after the start counts as reached once the ball is nearer to it than to the cell
// before, i.e. after k - 0.5 cells; a position exactly halfway counts as the even cell, as rounding
// a view's position to the nearest cell does.
//
// The slide driver (headless play and the game alike) times the cell reports and the slide's end
// with it, and the ball view places the ball with it, so what is shown and what is played agree.

#include <glm/vec2.hpp>

#include "gameplay/GridVector.h"

namespace BW::Gameplay {

class BallSlide {
 public:
  BallSlide() = default;
  // A slide along a row or a column; a start equal to its end makes a slide of length 0.
  BallSlide(GridVector from, GridVector to, double startSpeed, double acceleration);

  // Seconds a slide of `length` cells lasts from speed u with acceleration a.
  static double Duration(double length, double u, double a);

  GridVector From() const { return from_; }
  GridVector To() const { return to_; }
  double StartSpeed() const { return u_; }
  double Acceleration() const { return a_; }
  double Duration() const { return duration_; }
  int Length() const { return length_; }
  // One cell along the slide; zero for a slide of length 0.
  GridVector Step() const { return step_; }
  // The k-th cell after the start.
  GridVector CellAt(int k) const { return from_ + step_ * k; }

  // Cells travelled after `seconds`, not past the end.
  double Travelled(double seconds) const;
  // Cells after the start reached after `seconds` (0..Length()).
  int CellsReached(double seconds) const;
  // Seconds after the start at which cell k (1..Length()) is first reached.
  double ReachTime(int k) const;
  // Where the ball is after `seconds`, in cells (x, y), the end once the slide is over.
  glm::dvec2 Position(double seconds) const;

 private:
  GridVector from_;
  GridVector to_;
  GridVector step_;
  double u_ = 0;
  double a_ = 0;
  double duration_ = 0;
  int length_ = 0;
};

}  // namespace BW::Gameplay
