#pragma once
// The rewarded load limit's clock: counts the engine's scaled frame time, ticked by the ads
// controller once per frame. A rewarded command takes a token for its limit, awaits the fill with
// it, asks afterwards whether the token fired because the limit ran out, and resets the source for
// the next request. One source serves every rewarded command of a controller; the busy area keeps
// them one at a time. Main thread only.

#include <optional>

#include "engine/async/Cancellation.h"

namespace BW::Ads {

class AdsTimeoutSource {
 public:
  // A token that fires once `seconds` of ticked time have passed from now. Replaces any span
  // taken before; zero or less fires at the next tick.
  engine::CancellationToken Token(double seconds);
  // Adds one frame's scaled delta; fires the token when the span has run out. Cancellation
  // callbacks run inside this call.
  void Tick(double deltaTime);
  // True when the current span ran out (as opposed to no span, or one still running).
  bool IsTimedOut() const { return timedOut_; }
  // Drops the span; a token taken earlier never fires afterwards.
  void Reset();

  // Ticked time since the current span was taken; none without a span.
  std::optional<double> Elapsed() const;

 private:
  engine::CancellationTokenSource source_;
  std::optional<double> span_;
  double elapsed_ = 0;
  bool timedOut_ = false;
};

}  // namespace BW::Ads
