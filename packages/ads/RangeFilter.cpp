/*
 * Tests values against a range and converts ranges to and from text. Parsing strips the outer
 * brackets, splits at ".." and reads each side on its own, so one unreadable side does not spoil
 * the other.
 */
#include "ads/RangeFilter.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "ads/AdsDebug.h"

namespace BW::Ads::Tools {

namespace {

std::optional<std::int32_t> ParseBound(std::string_view piece) {
  while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front()))) piece.remove_prefix(1);
  while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back()))) piece.remove_suffix(1);
  // std::from_chars accepts a minus sign but no plus sign.
  if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
  if (piece.empty()) return std::nullopt;
  std::int32_t value = 0;
  auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // The whole piece must be a number that fits: "12x" and an overflowing value both leave the
  // bound open.
  if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
  return value;
}


}  // namespace

bool RangeFilter::Contains(std::int32_t value) const {
  if (hasMin_ && value < min_) return false;
  return !hasMax_ || value <= max_;
}

std::string RangeFilter::ToString() const {
  if (!hasMin_ && !hasMax_) return "(any)";
  return "(" + (hasMin_ ? std::to_string(min_) : std::string()) + ".." +
         (hasMax_ ? std::to_string(max_) : std::string()) + ")";
}

bool RangeFilter::TryParse(std::string_view text, RangeFilter& filter) {
  // Reset first, so a failed parse leaves the range without bounds rather than with its earlier
  // ones.
  filter = RangeFilter();
  auto trimmed = [](char c) { return c == ' ' || c == '(' || c == ')'; };
  while (!text.empty() && trimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && trimmed(text.back())) text.remove_suffix(1);
  if (EqualsIgnoreCase(text, "any")) return true;
  std::vector<std::string_view> pieces;
  for (;;) {
    const auto at = text.find("..");
    if (at == std::string_view::npos) {
      pieces.push_back(text);
      break;
    }
    pieces.push_back(text.substr(0, at));
    text.remove_prefix(at + 2);
  }
  // "(3..10)" gives "3" and "10"; "5" gives one piece and "1..2..3" three, and both are refused.
  if (pieces.size() != 2) return false;
  filter = RangeFilter(ParseBound(pieces[0]), ParseBound(pieces[1]));
  return true;
}

}  // namespace BW::Ads::Tools
