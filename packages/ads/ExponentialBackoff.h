#pragma once
// Retry delay after failures: 2^(failures - 1) × max(min, 1) seconds in single precision, clamped to
// [min, max] (min wins when it exceeds max). The defaults 2..64 give 2, 2, 4, 8, 16, 32, 64, 64...

#include <cstdint>

namespace BW::Ads::Tools {

class ExponentialBackoff {
 public:
  ExponentialBackoff(float minDelay, float maxDelay) : minDelay_(minDelay), maxDelay_(maxDelay) {}
  static ExponentialBackoff DefaultFrequency() { return {2.0f, 64.0f}; }

  // Seconds.
  double CalculateDelay() const;
  // New bounds; the failure count stays.
  void Configure(float newMin, float newMax) {
    minDelay_ = newMin;
    maxDelay_ = newMax;
  }
  void RecordFailedAttempt() { ++failedAttempts_; }
  void RecordSuccessfulAttempt() { failedAttempts_ = 0; }

  float MinDelay() const { return minDelay_; }
  float MaxDelay() const { return maxDelay_; }
  std::int32_t FailedAttempts() const { return failedAttempts_; }

 private:
  float minDelay_;
  float maxDelay_;
  std::int32_t failedAttempts_ = 0;
};

}  // namespace BW::Ads::Tools
