/*
 * Numbers the haptic presets and gives the enum utilities a compile-time table of them. The table
 * is three arrays in matching order: a preset's value, its name and its obsolete flag share one
 * index. The index is the value plus one, since the first value is -1, so LightImpact, value 4,
 * sits at index 5 in each array.
 */
#pragma once
// Written by enumgen from HapticPreset.enum.json; change the definition and run enumgen again.

#include <array>
#include <cstdint>
#include <string_view>

#include "utilities/EnumUtils.h"

namespace BW::Screen {

// The haptics library's preset patterns, stored by number in the feedback library.
enum class HapticPreset : std::int32_t
{
    // VibrationService casts a preset straight to int, so this one reaches the controller as -1.
    None = -1,
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

}  // namespace BW::Screen

namespace BW::Utilities {

template <>
struct EnumMembers<BW::Screen::HapticPreset>
{
    static constexpr std::array<BW::Screen::HapticPreset, 10> Values = {
        static_cast<BW::Screen::HapticPreset>(-1),
        static_cast<BW::Screen::HapticPreset>(0),
        static_cast<BW::Screen::HapticPreset>(1),
        static_cast<BW::Screen::HapticPreset>(2),
        static_cast<BW::Screen::HapticPreset>(3),
        static_cast<BW::Screen::HapticPreset>(4),
        static_cast<BW::Screen::HapticPreset>(5),
        static_cast<BW::Screen::HapticPreset>(6),
        static_cast<BW::Screen::HapticPreset>(7),
        static_cast<BW::Screen::HapticPreset>(8),
    };
    static constexpr std::array<std::string_view, 10> Names = {
        "None",
        "Selection",
        "Success",
        "Warning",
        "Failure",
        "LightImpact",
        "MediumImpact",
        "HeavyImpact",
        "RigidImpact",
        "SoftImpact",
    };
    // One flag per entry of Values, so it stays as long as the other two arrays.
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
