#pragma once
// Written by enumgen from TypographyStyle.enum.json; change the definition and run enumgen again.

#include <array>
#include <cstdint>
#include <string_view>

#include "utilities/EnumUtils.h"

namespace BW::Screen {

// One of the two fonts of a theme.
enum class TypographyStyle : std::int32_t
{
    Default = 0,
    WithShadow = 1,
};

}  // namespace BW::Screen

namespace BW::Utilities {

template <>
struct EnumMembers<BW::Screen::TypographyStyle>
{
    static constexpr std::array<BW::Screen::TypographyStyle, 2> Values = {
        static_cast<BW::Screen::TypographyStyle>(0),
        static_cast<BW::Screen::TypographyStyle>(1),
    };
    static constexpr std::array<std::string_view, 2> Names = {
        "Default",
        "WithShadow",
    };
    static constexpr std::array<bool, 2> Obsolete = {
        false,
        false,
    };
};

}  // namespace BW::Utilities
