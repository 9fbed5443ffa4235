/*
 * Loads a folder of locales into the given settings and makes English and the rating table the
 * defaults.
 */
#include "core/localization/LocalizationSetup.h"

#include <string>

#include "core/localization/LocalizationKeys.h"

namespace BW::Core {

bool SetUpLocalization(engine::LocalizationSettings& settings, const std::filesystem::path& folder) {
  // Kept until the end, so the defaults are set even when loading fails.
  const bool ok = settings.LoadDirectory(folder);
  settings.SetDefaultLocale("en");
  settings.SetDefaultTable(std::string(LocalizationTables::RATING));
  return ok;
}

}  // namespace BW::Core
