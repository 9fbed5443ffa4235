#pragma once
// An integer range whose two bounds are each optional and inclusive; the default has no bounds and
// is the range "any". Bounds a unit's active days and the game progress it loads and shows at.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace BW::Ads::Tools {

class RangeFilter {
 public:
  RangeFilter() = default;
  RangeFilter(std::optional<std::int32_t> min, std::optional<std::int32_t> max)
      : hasMin_(min.has_value()), hasMax_(max.has_value()), min_(min.value_or(-1)), max_(max.value_or(-1)) {}

  std::optional<std::int32_t> Min() const { return hasMin_ ? std::optional(min_) : std::nullopt; }
  std::optional<std::int32_t> Max() const { return hasMax_ ? std::optional(max_) : std::nullopt; }
  bool Contains(std::int32_t value) const;
  // "(any)", "(3..10)", "(3..)", "(..10)".
  std::string ToString() const;
  // Reads what ToString writes; a bound that is not an integer is left open. False only when the
  // text does not have exactly two ".."-separated pieces (nor is "any").
  static bool TryParse(std::string_view text, RangeFilter& filter);

  friend bool operator==(const RangeFilter& a, const RangeFilter& b) { return a.Min() == b.Min() && a.Max() == b.Max(); }

 private:
  bool hasMin_ = false;
  bool hasMax_ = false;
  std::int32_t min_ = 0;
  std::int32_t max_ = 0;
};

}  // namespace BW::Ads::Tools
