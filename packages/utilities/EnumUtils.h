#pragma once
// Enumeration helpers. C++ cannot list an enumeration's members, so an enumeration that wants them
// specialises EnumMembers (the enumgen tool writes that specialisation next to the enumeration).

#include <algorithm>
#include <array>
#include <string_view>
#include <type_traits>

namespace BW::Utilities {

// Specialise with `static constexpr std::array<T, N> Values` and `std::array<std::string_view, N> Names`.
template <class T>
struct EnumMembers;

template <class T>
concept ListedEnum = std::is_enum_v<T> && requires {
  EnumMembers<T>::Values;
  EnumMembers<T>::Names;
};

// The value when it lies between the smallest and the largest declared member (both included);
// the smallest below that range and the largest above it.
template <ListedEnum T>
constexpr int ClampValueByIntEnum(int value) {
  const auto& values = EnumMembers<T>::Values;
  static_assert(std::size(EnumMembers<T>::Values) > 0, "an enumeration without members has no range");
  const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
  return std::clamp(value, static_cast<int>(*lowest), static_cast<int>(*highest));
}

// The enumeration value with that number, declared or not; T{} for a type that is no enumeration.
template <class T>
constexpr T ToEnum(int value) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<T>(value);
  } else {
    return T{};
  }
}

// The declared name of a value, or empty for a number no member has.
template <ListedEnum T>
constexpr std::string_view EnumName(T value) {
  const auto& values = EnumMembers<T>::Values;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i] == value) return EnumMembers<T>::Names[i];
  }
  return {};
}

}  // namespace BW::Utilities
