/*
 * Passes new arguments on to a listener's string reference, and answers text lookups and language
 * queries from the shared localisation settings, without holding any state of its own.
 */
#include "utilities/localization/LocalizationUtils.h"

namespace BW::Utilities {

void LocalizationUtils::SetArguments(engine::LocalizeStringEvent& listener, Arguments arguments) {
  // A listener may have no reference; the arguments are then dropped, not kept for a reference
  // that is set later.
  if (const auto& reference = listener.StringReference()) {
    reference->SetArguments(std::move(arguments));  // refreshes every listener of the reference
  }
}

std::string LocalizationUtils::GetLocalized(std::string_view key, const Arguments& arguments) {
  return engine::LocalizationSettings::Shared().GetLocalizedString(key, arguments);
}

std::string LocalizationUtils::GetDefaultLanguageCode() {
  return engine::LocalizationSettings::LanguageCode(engine::LocalizationSettings::Shared().DefaultLocale());
}

// Asks for the selected locale on each call, so the code is not cached here and callers should not
// expect it to stay the same.
std::string LocalizationUtils::GetCurrentLanguageCode() {
  return engine::LocalizationSettings::LanguageCode(engine::LocalizationSettings::Shared().SelectedLocale());
}

}  // namespace BW::Utilities
