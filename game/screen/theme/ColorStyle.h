/*
 * Numbers the colour slots that palettes are searched by, and gives the enum utilities a
 * compile-time table of them. The table is three arrays read in parallel: the same index gives a
 * member's value, its name and its obsolete flag. Since the slots start at 1, an index is one less
 * than the slot number.
 */
#pragma once
// Written by enumgen from ColorStyle.enum.json; change the definition and run enumgen again.

#include <array>
#include <cstdint>
#include <string_view>

#include "utilities/EnumUtils.h"

namespace BW::Screen {

// A palette slot of a theme (there is no slot 0).
enum class ColorStyle : std::int32_t
{
    // With no member at 0, a value-initialised ColorStyle{} matches no slot.
    Text = 1,
    Button = 2,
    PiggyBankCoinsBack = 3,
    SceneLight = 4,
    Background = 5,
    CounterBack = 6,
    CounterShadow = 7,
    CounterDisabledKey = 8,
    CounterText = 9,
    LockedLeagueCup = 10,
};

}  // namespace BW::Screen

namespace BW::Utilities {

template <>
struct EnumMembers<BW::Screen::ColorStyle>
{
    // Values[3] is slot 4, SceneLight.
    static constexpr std::array<BW::Screen::ColorStyle, 10> Values = {
        static_cast<BW::Screen::ColorStyle>(1),
        static_cast<BW::Screen::ColorStyle>(2),
        static_cast<BW::Screen::ColorStyle>(3),
        static_cast<BW::Screen::ColorStyle>(4),
        static_cast<BW::Screen::ColorStyle>(5),
        static_cast<BW::Screen::ColorStyle>(6),
        static_cast<BW::Screen::ColorStyle>(7),
        static_cast<BW::Screen::ColorStyle>(8),
        static_cast<BW::Screen::ColorStyle>(9),
        static_cast<BW::Screen::ColorStyle>(10),
    };
    // Must keep the order of Values, or a slot would be reported under another's name.
    static constexpr std::array<std::string_view, 10> Names = {
        "Text",
        "Button",
        "PiggyBankCoinsBack",
        "SceneLight",
        "Background",
        "CounterBack",
        "CounterShadow",
        "CounterDisabledKey",
        "CounterText",
        "LockedLeagueCup",
    };
    static constexpr std::array<bool, 10> Obsolete = {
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
