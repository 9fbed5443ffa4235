#pragma once
// Written by enumgen from MaterialStyle.enum.json; change the definition and run enumgen again.

#include <array>
#include <cstdint>
#include <string_view>

#include "utilities/EnumUtils.h"

namespace BW::Screen {

// A material a switcher asks a theme for; a theme holds only the first four.
enum class MaterialStyle : std::int32_t
{
    Background = 0,
    Floor = 1,
    Grid = 2,
    Wall = 3,
    Ball = 4,
    BallShine = 5,
    FloodFill = 6,
    BallTrail = 7,
};

}  // namespace BW::Screen

namespace BW::Utilities {

template <>
struct EnumMembers<BW::Screen::MaterialStyle>
{
    static constexpr std::array<BW::Screen::MaterialStyle, 8> Values = {
        static_cast<BW::Screen::MaterialStyle>(0),
        static_cast<BW::Screen::MaterialStyle>(1),
        static_cast<BW::Screen::MaterialStyle>(2),
        static_cast<BW::Screen::MaterialStyle>(3),
        static_cast<BW::Screen::MaterialStyle>(4),
        static_cast<BW::Screen::MaterialStyle>(5),
        static_cast<BW::Screen::MaterialStyle>(6),
        static_cast<BW::Screen::MaterialStyle>(7),
    };
    static constexpr std::array<std::string_view, 8> Names = {
        "Background",
        "Floor",
        "Grid",
        "Wall",
        "Ball",
        "BallShine",
        "FloodFill",
        "BallTrail",
    };
    static constexpr std::array<bool, 8> Obsolete = {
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
