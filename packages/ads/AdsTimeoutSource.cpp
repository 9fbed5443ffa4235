#include "ads/AdsTimeoutSource.h"

namespace BW::Ads {

namespace {
// Frame deltas summed in double drift below the span they should reach (100 × 0.1 s is just under
// 10 s); a limit must run out on the frame that reaches it.
constexpr double kTickTolerance = 1e-9;
}  // namespace

engine::CancellationToken AdsTimeoutSource::Token(double seconds) {
  Reset();
  span_ = seconds;
  return source_.Token();
}

void AdsTimeoutSource::Tick(double deltaTime) {
  if (!span_ || timedOut_) return;
  if (deltaTime > 0) elapsed_ += deltaTime;
  if (elapsed_ + kTickTolerance < *span_) return;
  timedOut_ = true;
  // A copy: the callbacks may reset this source (and so replace source_) while it cancels.
  auto firing = source_;
  firing.Cancel();
}

void AdsTimeoutSource::Reset() {
  // The old source is dropped, not disposed: Reset may run inside its own Cancel.
  source_ = engine::CancellationTokenSource();
  span_.reset();
  elapsed_ = 0;
  timedOut_ = false;
}

std::optional<double> AdsTimeoutSource::Elapsed() const {
  if (!span_) return std::nullopt;
  return elapsed_;
}

}  // namespace BW::Ads
