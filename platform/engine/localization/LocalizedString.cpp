/*
 * Ties one table entry to the locale signal of the settings and formats its text afresh on each
 * request, so no text is cached.
 */
#include "engine/localization/LocalizedString.h"

namespace engine {

LocalizedString::LocalizedString(std::string table, std::string key, LocalizationSettings& settings)
    : table_(std::move(table)),
      key_(std::move(key)),
      settings_(settings),
      localeConnection_(settings.SelectedLocaleChanged.Connect([this](const std::string&) { RefreshString(); })) {}

void LocalizedString::SetArguments(std::vector<FormatArgument> arguments) {
  arguments_ = std::move(arguments);
  RefreshString();
}

std::string LocalizedString::GetLocalizedString() const {
  return settings_.GetLocalizedString(table_, key_, arguments_);
}

void LocalizedString::RefreshString() {
  // Saves the lookup and formatting when nobody listens; GetLocalizedString still gives the
  // current text.
  if (StringChanged.HandlerCount() == 0) return;
  StringChanged(GetLocalizedString());
}

}  // namespace engine
