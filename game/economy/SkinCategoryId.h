#pragma once
// Written by enumgen from SkinCategoryId.enum.json; change the definition and run enumgen again.

#include <array>
#include <cstdint>
#include <string_view>

#include "utilities/EnumUtils.h"

namespace BW::Economy {

// The three kinds of skin a player dresses the game in.
enum class SkinCategoryId : std::int32_t
{
    Ball = 0,
    Paint = 1,
    Field = 2,
};

}  // namespace BW::Economy

namespace BW::Utilities {

template <>
struct EnumMembers<BW::Economy::SkinCategoryId>
{
    static constexpr std::array<BW::Economy::SkinCategoryId, 3> Values = {
        static_cast<BW::Economy::SkinCategoryId>(0),
        static_cast<BW::Economy::SkinCategoryId>(1),
        static_cast<BW::Economy::SkinCategoryId>(2),
    };
    static constexpr std::array<std::string_view, 3> Names = {
        "Ball",
        "Paint",
        "Field",
    };
    static constexpr std::array<bool, 3> Obsolete = {
        false,
        false,
        false,
    };
};

}  // namespace BW::Utilities
