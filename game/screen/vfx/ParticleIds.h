#pragma once
// Written by enumgen from ParticleIds.enum.json; change the definition and run enumgen again.

#include <array>
#include <cstdint>
#include <string_view>

#include "utilities/EnumUtils.h"

namespace BW::Screen {

// A particle effect of the particle storage.
enum class ParticleIds : std::int32_t
{
    FinishScreen = 0,
    FlyCoins = 1,
    SafeSubAward = 2,
    SafeAward = 3,
    RatingStars = 4,
};

}  // namespace BW::Screen

namespace BW::Utilities {

template <>
struct EnumMembers<BW::Screen::ParticleIds>
{
    static constexpr std::array<BW::Screen::ParticleIds, 5> Values = {
        static_cast<BW::Screen::ParticleIds>(0),
        static_cast<BW::Screen::ParticleIds>(1),
        static_cast<BW::Screen::ParticleIds>(2),
        static_cast<BW::Screen::ParticleIds>(3),
        static_cast<BW::Screen::ParticleIds>(4),
    };
    static constexpr std::array<std::string_view, 5> Names = {
        "FinishScreen",
        "FlyCoins",
        "SafeSubAward",
        "SafeAward",
        "RatingStars",
    };
    static constexpr std::array<bool, 5> Obsolete = {
        false,
        false,
        false,
        false,
        false,
    };
};

}  // namespace BW::Utilities
