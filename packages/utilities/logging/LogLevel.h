#pragma once
// Written by enumgen from LogLevel.enum.json; change the definition and run enumgen again.

#include <array>
#include <cstdint>
#include <string_view>

#include "utilities/EnumUtils.h"

namespace BW::Utilities {

// Severity of a message, lowest first; Off wants nothing.
enum class LogLevel : std::int32_t
{
    All = 0,
    Debug = 1,
    Info = 2,
    Warn = 3,
    Error = 4,
    Off = 5,
};

}  // namespace BW::Utilities

namespace BW::Utilities {

template <>
struct EnumMembers<BW::Utilities::LogLevel>
{
    static constexpr std::array<BW::Utilities::LogLevel, 6> Values = {
        static_cast<BW::Utilities::LogLevel>(0),
        static_cast<BW::Utilities::LogLevel>(1),
        static_cast<BW::Utilities::LogLevel>(2),
        static_cast<BW::Utilities::LogLevel>(3),
        static_cast<BW::Utilities::LogLevel>(4),
        static_cast<BW::Utilities::LogLevel>(5),
    };
    static constexpr std::array<std::string_view, 6> Names = {
        "All",
        "Debug",
        "Info",
        "Warn",
        "Error",
        "Off",
    };
    static constexpr std::array<bool, 6> Obsolete = {
        false,
        false,
        false,
        false,
        false,
        false,
    };
};

}  // namespace BW::Utilities
