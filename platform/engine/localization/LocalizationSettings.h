#pragma once
// The localisation tables: one JSON file per locale ("assets/localization/en.json"), each holding
// named string tables of entries with a key, a stable numeric id and the text. One locale is the
// default (the fall-back for entries a translation lacks) and one is selected; changing the
// selection raises SelectedLocaleChanged so every bound text can refresh.
//
// A locale file looks like
//   {"code": "en", "name": "English",
//    "tables": {"general": [{"id": 1, "key": "level_number", "text": "Level {0}"}, ...], ...}}
// A bad file or entry is reported through LogError with the file and the field, and skipped; the
// rest still loads. An entry id belongs to its key in every locale: a file that gives a key another
// id than an earlier file did is reported and that entry skipped. Main thread only.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/localization/CompositeFormat.h"

namespace engine {

class LocalizationSettings {
 public:
  LocalizationSettings() = default;
  LocalizationSettings(const LocalizationSettings&) = delete;
  LocalizationSettings& operator=(const LocalizationSettings&) = delete;

  // The instance the game's texts use; tests may use their own or Clear() this one.
  static LocalizationSettings& Shared();

  // Loads every *.json of the folder as one locale each; false when any file or entry was bad.
  bool LoadDirectory(const std::filesystem::path& folder);
  // Adds (or replaces) one locale from its JSON text; source names it in messages.
  bool LoadLocale(std::string_view jsonText, std::string_view source);
  // Forgets every locale and resets the selection; listeners stay connected.
  void Clear();

  std::vector<std::string> AvailableLocales() const;
  bool HasLocale(std::string_view code) const;
  // The display name a locale file gives, or its code.
  std::string LocaleName(std::string_view code) const;

  const std::string& DefaultLocale() const { return defaultLocale_; }
  // The locale used for missing entries; also becomes the selection when none is set yet.
  void SetDefaultLocale(std::string_view code);
  // The selected locale, or the default one while nothing is selected.
  const std::string& SelectedLocale() const { return selectedLocale_.empty() ? defaultLocale_ : selectedLocale_; }
  // Selects a loaded locale and raises SelectedLocaleChanged when the selection changed. An
  // unknown code is reported and ignored (returns false).
  bool SetSelectedLocale(std::string_view code);

  // The table GetLocalizedString(key, ...) searches.
  const std::string& DefaultTable() const { return defaultTable_; }
  void SetDefaultTable(std::string table) { defaultTable_ = std::move(table); }

  // The entry's text in the selected locale, else in the default locale; nullopt when neither has it.
  std::optional<std::string> FindEntry(std::string_view table, std::string_view key) const;
  // The entry formatted with the arguments; a missing entry reads as its key, so the screen shows
  // which text is absent instead of nothing.
  std::string GetLocalizedString(std::string_view table, std::string_view key,
                                 std::span<const FormatArgument> arguments = {}) const;
  std::string GetLocalizedString(std::string_view key, std::span<const FormatArgument> arguments = {}) const {
    return GetLocalizedString(defaultTable_, key, arguments);
  }
  std::optional<std::int64_t> EntryId(std::string_view table, std::string_view key) const;
  std::optional<std::string> KeyOfId(std::string_view table, std::int64_t id) const;

  // The language part of a locale code: "en" for "en-US".
  static std::string LanguageCode(std::string_view localeCode);

  // Raised with the new locale code.
  Signal<const std::string&> SelectedLocaleChanged;

 private:
  struct Locale {
    std::string name;
    // table -> key -> text
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> tables;
  };
  struct TableIds {
    std::map<std::string, std::int64_t, std::less<>> idByKey;
    std::map<std::int64_t, std::string> keyById;
  };
  const std::string* FindIn(std::string_view locale, std::string_view table, std::string_view key) const;

  std::map<std::string, Locale, std::less<>> locales_;
  std::map<std::string, TableIds, std::less<>> ids_;
  std::string defaultLocale_;
  std::string selectedLocale_;
  std::string defaultTable_ = "general";
};

}  // namespace engine
