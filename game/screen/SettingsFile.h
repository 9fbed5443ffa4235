#pragma once
// Reading one of the screen's settings files from assets/.

#include <filesystem>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace BW::Screen {

// Parses the file into `out`. A missing, unreadable or broken file is logged with its path and what
// the game does instead (`instead`), and false is returned so the caller keeps its code defaults.
bool ReadSettingsFile(const std::filesystem::path& file, nlohmann::json& out, std::string_view instead);

}  // namespace BW::Screen
