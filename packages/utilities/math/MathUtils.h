#pragma once

#include <cstdint>
#include <vector>

namespace BW::Utilities {

// Integer factor helpers. The factor lists of 0..199 are built once and shared.
class MathUtils {
 public:
  static constexpr int CachedFactorsCount = 200;

  // Euclid on 32-bit values; the remainder takes the dividend's sign, so a negative input can give
  // a negative result (4, -6 -> -2).
  static std::int32_t GreatestCommonFactor(std::int32_t a, std::int32_t b);
  // (a / gcf) * b; 0 when the factor is 0 (both inputs 0) instead of dividing by it. A result
  // beyond 32 bits wraps around, each step on its own: (INT32_MIN, -1) gives INT32_MIN.
  static std::int32_t LeastCommonMultiplier(std::int32_t a, std::int32_t b);
  // The ascending divisors of a (none for 0), copied from the shared list below 200 and computed
  // on demand above. A negative a is a programming error (std::out_of_range).
  static std::vector<std::int32_t> FindAllFactors(std::int32_t a);
};

}  // namespace BW::Utilities
