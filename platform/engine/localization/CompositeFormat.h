#pragma once
// Composite formatting of localised texts: "{0}", "{1:D2}", "{0,5}", "{{" and "}}", the way our
// translators write them. Formatting never fails: a format item whose argument is missing, or that
// is not well formed, stays in the text as written so the gap is visible instead of a crash.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

// One format argument; numbers stay numbers so "{0:D2}" and "{0:F1}" can format them.
class FormatArgument {
 public:
  using Value = std::variant<std::int64_t, double, float, std::string>;

  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
  FormatArgument(T value) : value_(static_cast<std::int64_t>(value)) {}  // NOLINT: implicit on purpose
  FormatArgument(float value) : value_(value) {}                         // NOLINT
  FormatArgument(double value) : value_(value) {}                        // NOLINT
  FormatArgument(std::string value) : value_(std::move(value)) {}        // NOLINT
  FormatArgument(std::string_view value) : value_(std::string(value)) {} // NOLINT
  FormatArgument(const char* value) : value_(std::string(value)) {}      // NOLINT

  const Value& Get() const { return value_; }
  friend bool operator==(const FormatArgument&, const FormatArgument&) = default;

 private:
  Value value_;
};

// Supported format strings: integers D<n> (zero-padded), X<n> (hex); any number F<n> (fixed),
// N<n> (fixed with thousands separators), P<n> (percent of 1); anything else, and texts, use the
// plain form (shortest round-trip for floating point, at the argument's own precision). An
// alignment beyond 1000 either way leaves the item as written.
std::string FormatComposite(std::string_view pattern, std::span<const FormatArgument> arguments);

}  // namespace engine
