#pragma once
// The areas of the reward multiplier's strip and what each multiplies by. The factors are 3, 4 and
// 7, not what the names read; the names are kept because stored settings use them.

#include <cstdint>

namespace BW::Ui::Multiply {

enum class Multiplier : std::int32_t { x1_5 = 0, x2 = 1, x3 = 2 };

struct MultiplierExtensions {
  // Throws std::invalid_argument for a value outside the enumeration.
  static float AsMathFactor(Multiplier multiplier);
};

}  // namespace BW::Ui::Multiply
