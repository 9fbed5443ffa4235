#pragma once

#include <filesystem>

#include "engine/localization/LocalizationSettings.h"

namespace BW::Core {

// Loads the locale files of the folder into the settings, makes English the default locale and
// "rating" (home of every timer text) the table that direct key lookups search. Returns false when
// a file was bad (already reported); what loaded is used either way.
bool SetUpLocalization(engine::LocalizationSettings& settings, const std::filesystem::path& folder);

}  // namespace BW::Core
