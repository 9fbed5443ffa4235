#pragma once
// Written by enumgen from WallMeshType.enum.json; change the definition and run enumgen again.

#include <array>
#include <cstdint>
#include <string_view>

#include "utilities/EnumUtils.h"

namespace BW::Screen {

// The wall geometry of the field.
enum class WallMeshType : std::int32_t
{
    Default = 0,
    Flat = 1,
    ExtraRounded = 2,
};

}  // namespace BW::Screen

namespace BW::Utilities {

template <>
struct EnumMembers<BW::Screen::WallMeshType>
{
    static constexpr std::array<BW::Screen::WallMeshType, 3> Values = {
        static_cast<BW::Screen::WallMeshType>(0),
        static_cast<BW::Screen::WallMeshType>(1),
        static_cast<BW::Screen::WallMeshType>(2),
    };
    static constexpr std::array<std::string_view, 3> Names = {
        "Default",
        "Flat",
        "ExtraRounded",
    };
    static constexpr std::array<bool, 3> Obsolete = {
        false,
        false,
        false,
    };
};

}  // namespace BW::Utilities
