#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/localization/CompositeFormat.h"
#include "engine/localization/LocalizationSettings.h"

namespace engine {

// A reference to one entry (table and key) with its format arguments. It yields the entry's text
// in the selected locale and raises StringChanged with the new text when the locale or the
// arguments change. Shared references are how several texts show one entry with one set of
// arguments. The settings must outlive the reference. Main thread only.
class LocalizedString {
 public:
  LocalizedString(std::string table, std::string key, LocalizationSettings& settings = LocalizationSettings::Shared());
  LocalizedString(const LocalizedString&) = delete;
  LocalizedString& operator=(const LocalizedString&) = delete;

  const std::string& TableReference() const { return table_; }
  const std::string& EntryReference() const { return key_; }
  const std::vector<FormatArgument>& Arguments() const { return arguments_; }
  // Replaces the arguments and refreshes every listener.
  void SetArguments(std::vector<FormatArgument> arguments);

  // The entry formatted with the current arguments (the key when the entry is missing).
  std::string GetLocalizedString() const;
  // Raises StringChanged with the current text.
  void RefreshString();

  Signal<const std::string&> StringChanged;

 private:
  std::string table_;
  std::string key_;
  std::vector<FormatArgument> arguments_;
  LocalizationSettings& settings_;
  ScopedConnection localeConnection_;
};

}  // namespace engine
