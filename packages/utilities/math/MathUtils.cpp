/*
 * Computes common factors, common multiples and divisor lists for 32-bit integers. The multiple is
 * built on the common factor, and divisor lists come from a table for small inputs or from trial
 * division for the rest.
 */
#include "utilities/math/MathUtils.h"

#include <array>
#include <stdexcept>

namespace BW::Utilities {
namespace {

std::vector<std::int32_t> EnumerateFactors(std::int32_t a) {
  std::vector<std::int32_t> factors;
  // The counter is 64-bit because with a = INT32_MAX a 32-bit one would overflow on its last
  // increment.
  for (std::int64_t i = 1; i <= a; ++i) {
    if (a % i == 0) factors.push_back(static_cast<std::int32_t>(i));
  }
  return factors;
}

const std::array<std::vector<std::int32_t>, MathUtils::CachedFactorsCount>& CachedFactors() {
  // Filled once, on the first call; the list for 0 stays empty as the loop starts at 1.
  static const auto cache = [] {
    std::array<std::vector<std::int32_t>, MathUtils::CachedFactorsCount> factors;
    for (int n = 0; n < MathUtils::CachedFactorsCount; ++n) factors[n] = EnumerateFactors(n);
    return factors;
  }();
  return cache;
}

}  // namespace

std::int32_t MathUtils::GreatestCommonFactor(std::int32_t a, std::int32_t b) {
  // For (12, 18) the pairs run (18, 12), (12, 6), (6, 0), giving 6.
  while (b != 0) {
    const std::int32_t remainder = (b == -1) ? 0 : a % b;  // INT32_MIN % -1 overflows
    a = b;
    b = remainder;
  }
  return a;
}

std::int32_t MathUtils::LeastCommonMultiplier(std::int32_t a, std::int32_t b) {
  const std::int32_t factor = GreatestCommonFactor(a, b);
  if (factor == 0) return 0;
  // 32-bit wrap-around as the original arithmetic has it, without signed-overflow UB; the quotient
  // is taken wide because INT32_MIN / -1 traps in 32 bits.
  const auto quotient = static_cast<std::uint32_t>(static_cast<std::int64_t>(a) / factor);
  return static_cast<std::int32_t>(quotient * static_cast<std::uint32_t>(b));
}

std::vector<std::int32_t> MathUtils::FindAllFactors(std::int32_t a) {
  if (a < 0) throw std::out_of_range("FindAllFactors needs a non-negative number");
  return a < CachedFactorsCount ? CachedFactors()[a] : EnumerateFactors(a);
}

}  // namespace BW::Utilities
