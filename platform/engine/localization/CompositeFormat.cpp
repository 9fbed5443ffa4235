/*
 * Fills the items of a pattern such as "{0,5:D2}" from a list of arguments and copies the rest
 * through. FormatComposite scans left to right; at an opening brace ReadItem splits the item into
 * index, alignment and format, FormatArgumentText turns the argument into text, and the scan pads
 * it and jumps past the item. Refusal is passed up as nullopt: from ReadItem it leaves the pattern
 * text as written, from FormatNumber it leads to the plain form.
 */
#include "engine/localization/CompositeFormat.h"

#include <charconv>
#include <cmath>
#include <optional>

#include <fmt/format.h>

namespace engine {
namespace {

// Bounds the padding one item can add, and keeps the negation in FormatComposite in range.
constexpr int kMaxAlignment = 1000;

struct FormatItem {
  std::size_t index = 0;
  int alignment = 0;
  std::string_view format;
  std::size_t length = 0;  // of the whole item, braces included
};

// Trims spaces and then needs the whole rest to be a number: " 12 " gives 12, while "2x", "+5", an
// empty text and a value past int give nullopt.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  std::size_t end = text.size();
  while (end > start && text[end - 1] == ' ') --end;
  text = text.substr(start, end - start);
  const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || ptr != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Reads "{index[,alignment][:format]}" at the start of text; nullopt when it is not an item.
std::optional<FormatItem> ReadItem(std::string_view text) {
  const std::size_t close = text.find('}');
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view body = text.substr(1, close - 1);
  FormatItem item;
  item.length = close + 1;
  std::string_view head = body;
  // The colon is split off first, so a comma inside the format is not taken for an alignment.
  if (const std::size_t colon = body.find(':'); colon != std::string_view::npos) {
    head = body.substr(0, colon);
    item.format = body.substr(colon + 1);
  }
  std::string_view indexText = head;
  if (const std::size_t comma = head.find(','); comma != std::string_view::npos) {
    indexText = head.substr(0, comma);
    const std::optional<int> alignment = ParseInt(head.substr(comma + 1));
    // Compared before any negation: std::abs(INT_MIN) has no value.
    if (!alignment || *alignment < -kMaxAlignment || *alignment > kMaxAlignment) return std::nullopt;
    item.alignment = *alignment;
  }
  const std::optional<int> index = ParseInt(indexText);
  if (!index || *index < 0) return std::nullopt;
  item.index = static_cast<std::size_t>(*index);
  return item;
}

// Reads the digits after the letter: "D3" gives 3, while "D", "Dx" and "F31" give the fallback.
int Precision(std::string_view format, int fallback) {
  if (format.size() < 2) return fallback;
  const std::optional<int> digits = ParseInt(format.substr(1));
  return digits && *digits >= 0 && *digits <= 30 ? *digits : fallback;
}

std::string GroupThousands(std::string fixed) {
  const std::size_t sign = (!fixed.empty() && fixed[0] == '-') ? 1 : 0;
  std::size_t point = fixed.find('.');
  if (point == std::string::npos) point = fixed.size();
  // Works from the right, so an insertion does not shift the places still to come: "1234567" gets
  // commas at 4 and then at 1. Positions are signed because they can run below zero, and stopping
  // at the sign keeps "-123" from becoming "-,123".
  for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(point) - 3; at > static_cast<std::ptrdiff_t>(sign); at -= 3) {
    fixed.insert(static_cast<std::size_t>(at), ",");
  }
  return fixed;
}

// The text of the numeric format strings; nullopt for the plain form, which each type writes itself.
std::optional<std::string> FormatNumber(double value, bool integral, std::int64_t integer, std::string_view format) {
  const char kind = format.empty() ? '\0' : static_cast<char>(format[0] & ~0x20);  // upper case
  switch (kind) {
    case 'D':
      if (integral) {
        const int width = Precision(format, 0);
        // The magnitude as unsigned, so the most negative value does not overflow on negation.
        const std::uint64_t magnitude =
            integer < 0 ? 0 - static_cast<std::uint64_t>(integer) : static_cast<std::uint64_t>(integer);
        // The width counts digits without the sign, so -7 with D3 is "-007".
        const std::string digits = fmt::format("{:0{}}", magnitude, width);
        return integer < 0 ? "-" + digits : digits;
      }
      break;
    case 'X':
      // A negative integer shows as its 64-bit two's complement, so -1 gives sixteen F digits.
      if (integral) return fmt::format("{:0{}X}", static_cast<std::uint64_t>(integer), Precision(format, 0));
      break;
    case 'F':
      return fmt::format("{:.{}f}", value, Precision(format, 2));
    case 'N':
      return GroupThousands(fmt::format("{:.{}f}", value, Precision(format, 2)));
    case 'P':
      return GroupThousands(fmt::format("{:.{}f}", value * 100.0, Precision(format, 2))) + " %";
    default:
      break;
  }
  return std::nullopt;
}

std::string FormatArgumentText(const FormatArgument& argument, std::string_view format) {
  return std::visit(
      [&](const auto& value) -> std::string {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return value;
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          return FormatNumber(static_cast<double>(value), true, value, format).value_or(fmt::format("{}", value));
        } else {
          // fmt's plain form is the shortest text that reads back as the same value of T, so a
          // float keeps its own digits (33.3f is "33.3", not its double widening).
          if (!std::isfinite(value)) return fmt::format("{}", value);
          return FormatNumber(static_cast<double>(value), false, 0, format).value_or(fmt::format("{}", value));
        }
      },
      argument.Get());
}

}  // namespace

std::string FormatComposite(std::string_view pattern, std::span<const FormatArgument> arguments) {
  std::string out;
  out.reserve(pattern.size() + 16);
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    // Doubled braces are tested before items, so "{{0}}" becomes "{0}" and no argument is read.
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out.push_back(c);
      i += 2;
      continue;
    }
    if (c == '{') {
      const std::optional<FormatItem> item = ReadItem(pattern.substr(i));
      if (item && item->index < arguments.size()) {
        std::string text = FormatArgumentText(arguments[item->index], item->format);
        const std::size_t width = static_cast<std::size_t>(item->alignment < 0 ? -item->alignment : item->alignment);
        if (text.size() < width) {
          const std::string pad(width - text.size(), ' ');
          // A positive alignment pads on the left: 7 in 4 columns is three spaces and the 7. A
          // longer text is not cut.
          text = item->alignment > 0 ? pad + text : text + pad;
        }
        out += text;
        i += item->length;
        continue;
      }
      // Not an item we can fill: keep it as written.
      const std::size_t length = item ? item->length : 1;
      // An item with no argument is copied whole, a malformed one by its brace alone, so the scan
      // goes on inside it. With one argument "{1}}" stays "{1}}"; copying just the brace would let
      // "}}" collapse to "}".
      out.append(pattern.substr(i, length));
      i += length;
      continue;
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

}  // namespace engine
