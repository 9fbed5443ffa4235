#include "ads/ExponentialBackoff.h"

#include <algorithm>
#include <cmath>

namespace BW::Ads::Tools {

double ExponentialBackoff::CalculateDelay() const {
  // A long failure streak overflows the power to infinity, which the clamp turns into maxDelay.
  const float d = std::pow(2.0f, static_cast<float>(failedAttempts_ - 1)) * std::max(minDelay_, 1.0f);
  const float seconds = d < minDelay_ ? minDelay_ : (d > maxDelay_ ? maxDelay_ : d);
  return seconds;
}

}  // namespace BW::Ads::Tools
