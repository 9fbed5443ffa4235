#pragma once
// Written by enumgen from ColorScheme.enum.json; change the definition and run enumgen again.

#include <array>
#include <cstdint>
#include <string_view>

#include "utilities/EnumUtils.h"

namespace BW::Screen {

// The look a field skin asks for; the first theme of a scheme is the one shown.
enum class ColorScheme : std::int32_t
{
    Light = 0,
    Emerald = 1,
    Dark = 2,
    Wood = 3,
    Stone = 4,
    Barbie = 5,
    Wood2 = 6,
    Blue = 7,
    Gold = 8,
    WhiteAndWood = 9,
    Grass = 10,
};

}  // namespace BW::Screen

namespace BW::Utilities {

template <>
struct EnumMembers<BW::Screen::ColorScheme>
{
    static constexpr std::array<BW::Screen::ColorScheme, 11> Values = {
        static_cast<BW::Screen::ColorScheme>(0),
        static_cast<BW::Screen::ColorScheme>(1),
        static_cast<BW::Screen::ColorScheme>(2),
        static_cast<BW::Screen::ColorScheme>(3),
        static_cast<BW::Screen::ColorScheme>(4),
        static_cast<BW::Screen::ColorScheme>(5),
        static_cast<BW::Screen::ColorScheme>(6),
        static_cast<BW::Screen::ColorScheme>(7),
        static_cast<BW::Screen::ColorScheme>(8),
        static_cast<BW::Screen::ColorScheme>(9),
        static_cast<BW::Screen::ColorScheme>(10),
    };
    static constexpr std::array<std::string_view, 11> Names = {
        "Light",
        "Emerald",
        "Dark",
        "Wood",
        "Stone",
        "Barbie",
        "Wood2",
        "Blue",
        "Gold",
        "WhiteAndWood",
        "Grass",
    };
    static constexpr std::array<bool, 11> Obsolete = {
        false,
        false,
        false,
        false,
        false,
        false,
        false,
        false,
        false,
        false,
        false,
    };
};

}  // namespace BW::Utilities
