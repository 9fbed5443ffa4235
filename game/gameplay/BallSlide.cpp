/*
 * Works out a slide from elapsed time alone, with no stepped state, so the frame rate cannot
 * change the result.
 */
#include "gameplay/BallSlide.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace BW::Gameplay {

BallSlide::BallSlide(GridVector from, GridVector to, double startSpeed, double acceleration)
    : from_(from),
      to_(to),
      step_{(to.x > from.x) - (to.x < from.x), (to.y > from.y) - (to.y < from.y)},
      u_(startSpeed),
      a_(acceleration),
      length_(std::max(std::abs(to.x - from.x), std::abs(to.y - from.y))) {
  duration_ = Duration(length_, u_, a_);
}

double BallSlide::Duration(double length, double u, double a) {
  // Constant speed needs its own formula, as the one below divides by a. At speed 0 the duration
  // is 0.
  if (a <= 0) return u > 0 ? length / u : 0.0;
  return (std::sqrt(u * u + 2.0 * a * length) - u) / a;
}

double BallSlide::Travelled(double seconds) const {
  const double t = std::max(seconds, 0.0);
  return std::min(u_ * t + 0.5 * a_ * t * t, static_cast<double>(length_));
}

int BallSlide::CellsReached(double seconds) const {
  // The parity of the start matters, not only the travel: halfway rounds to the even cell.
  const bool alongX = step_.x != 0;
  const int from = alongX ? from_.x : from_.y;
  const int direction = alongX ? step_.x : step_.y;
  const double position = from + direction * Travelled(seconds);
  // In the default rounding mode halves go to the even number: moving right, 2.5 gives 2, still
  // the start cell, while 3.5 gives 4, one cell reached.
  const auto cell = static_cast<long long>(std::nearbyint(position));
  return static_cast<int>(std::clamp<long long>(std::llabs(cell - from), 0, length_));
}

// With u = 0 and a = 4, cell 1 is reached after sqrt(2 * 4 * 0.5) / 4 = 0.5 seconds.
double BallSlide::ReachTime(int k) const { return Duration(k - 0.5, u_, a_); }

glm::dvec2 BallSlide::Position(double seconds) const {
  const double travelled = Travelled(seconds);
  return {from_.x + step_.x * travelled, from_.y + step_.y * travelled};
}

}  // namespace BW::Gameplay
