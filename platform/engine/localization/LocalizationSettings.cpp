/*
 * Turns locale JSON into nested maps (locale, table, key to text) and answers text lookups from
 * them. LoadDirectory passes files to LoadLocale in sorted order, and LoadLocale also records key
 * and id pairs in ids_, which all locales share, so the file loaded first decides the id of a key.
 * Lookups try the selected locale, then the default one, and GetLocalizedString formats what was
 * found. SetSelectedLocale stores the new code before it raises the signal, so handlers that look
 * up texts already get the new locale.
 */
#include "engine/localization/LocalizationSettings.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace engine {

LocalizationSettings& LocalizationSettings::Shared() {
  static LocalizationSettings shared;
  return shared;
}

bool LocalizationSettings::LoadDirectory(const std::filesystem::path& folder) {
  std::error_code error;
  std::vector<std::filesystem::path> files;
  // With the error_code form, a folder that cannot be opened gives an empty range and sets error,
  // so the loop is skipped and the check below reports it.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  if (error) {
    LogError(fmt::format("{}: cannot list the localisation folder: {}", folder.string(), error.message()));
    return false;
  }
  std::sort(files.begin(), files.end());  // the same ids win on every machine
  bool ok = true;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A file that did not open leaves in failed. An empty file does not: inserting nothing marks
    // text instead, so it reaches LoadLocale as empty text.
    if (!in) {
      LogError(fmt::format("{}: cannot read the file", file.string()));
      ok = false;
      continue;
    }
    // LoadLocale stands left of && so that it runs even when ok is already false; the other way
    // round, one bad file would skip the rest.
    ok = LoadLocale(text.str(), file.string()) && ok;
  }
  return ok;
}

bool LocalizationSettings::LoadLocale(std::string_view jsonText, std::string_view source) {
  nlohmann::json json;
  std::string parseError;
  if (!TryParseJson(jsonText, json, parseError, source)) {
    LogError(parseError);
    return false;
  }
  JsonReader reader(json, std::string(source));
  const std::string code = reader.String("code");
  if (code.empty()) {
    if (reader.Ok()) reader.Fail("code", "is empty");
    reader.LogErrors();
    return false;
  }
  Locale locale;
  locale.name = reader.StringOr("name", code);
  const nlohmann::json* tables = reader.Raw("tables");
  if (!tables || !tables->is_object()) {
    reader.Fail("tables", "must be an object of tables");
    reader.LogErrors();
    return false;
  }
  JsonReader tablesReader = reader.Object("tables");
  for (const auto& [tableName, unused] : tables->items()) {
    static_cast<void>(unused);
    auto& texts = locale.tables[tableName];
    TableIds& ids = ids_[tableName];
    for (JsonReader& entry : tablesReader.Objects(tableName)) {
      // Comparing counts finds the errors of the three reads below alone, whatever the list held
      // before.
      const std::size_t errorsBefore = entry.Errors().size();
      const std::int64_t id = entry.Int64("id", -1);
      const std::string key = entry.String("key");
      const std::string text = entry.String("text");
      if (entry.Errors().size() != errorsBefore) continue;  // already reported
      if (key.empty()) {
        entry.Fail("key", "is empty");
        continue;
      }
      if (id < 0) {
        entry.Fail("id", "must not be negative");
        continue;
      }
      // texts belongs to the locale being built, so loading the same code again does not clash
      // with its earlier entries.
      if (texts.count(key) != 0) {
        entry.Fail("key", fmt::format("'{}' appears twice in table '{}'", key, tableName));
        continue;
      }
      const auto knownId = ids.idByKey.find(key);
      const auto knownKey = ids.keyById.find(id);
      // Both directions are checked so that the two maps stay mirror images. With level_number
      // known as 1 and ok_button as 2, the pair (level_number, 7) fails here and (other, 2) fails
      // in the next check.
      if (knownId != ids.idByKey.end() && knownId->second != id) {
        entry.Fail("id", fmt::format("{} differs from id {} that key '{}' has in another locale", id,
                                     knownId->second, key));
        continue;
      }
      if (knownKey != ids.keyById.end() && knownKey->second != key) {
        entry.Fail("id", fmt::format("{} already belongs to key '{}'", id, knownKey->second));
        continue;
      }
      // For a pair known from another locale both emplace calls change nothing. Pairs outlive a
      // replaced locale; only Clear drops them.
      ids.idByKey.emplace(key, id);
      ids.keyById.emplace(id, key);
      texts.emplace(key, text);
    }
  }
  const bool ok = reader.LogErrors();
  // The locale is stored even when entries were bad, so the good ones can be used. An earlier
  // locale with this code is replaced whole, not merged.
  locales_.insert_or_assign(code, std::move(locale));
  // The first locale loaded becomes the default if none is set: with de.json and en.json in a
  // folder that is the German one, until SetDefaultLocale says otherwise.
  if (defaultLocale_.empty()) defaultLocale_ = code;
  return ok;
}

void LocalizationSettings::Clear() {
  locales_.clear();
  ids_.clear();
  defaultLocale_.clear();
  selectedLocale_.clear();
}

std::vector<std::string> LocalizationSettings::AvailableLocales() const {
  std::vector<std::string> codes;
  for (const auto& [code, locale] : locales_) codes.push_back(code);
  return codes;
}

bool LocalizationSettings::HasLocale(std::string_view code) const { return locales_.find(code) != locales_.end(); }

std::string LocalizationSettings::LocaleName(std::string_view code) const {
  const auto it = locales_.find(code);
  return it == locales_.end() ? std::string(code) : it->second.name;
}

void LocalizationSettings::SetDefaultLocale(std::string_view code) { defaultLocale_ = std::string(code); }

bool LocalizationSettings::SetSelectedLocale(std::string_view code) {
  if (!HasLocale(code)) {
    LogError(fmt::format("Localisation: no locale '{}' is loaded; keeping '{}'", code, SelectedLocale()));
    return false;
  }
  // Choosing the current default while nothing is selected raises no signal, but storing it pins
  // the selection: a later SetDefaultLocale no longer moves it.
  if (code == SelectedLocale()) {
    selectedLocale_ = std::string(code);
    return true;
  }
  selectedLocale_ = std::string(code);
  SelectedLocaleChanged(selectedLocale_);
  return true;
}

// The result points into locales_, so it holds only until that locale is replaced or cleared;
// FindEntry copies it at once.
const std::string* LocalizationSettings::FindIn(std::string_view locale, std::string_view table,
                                                std::string_view key) const {
  const auto l = locales_.find(locale);
  if (l == locales_.end()) return nullptr;
  const auto t = l->second.tables.find(table);
  if (t == l->second.tables.end()) return nullptr;
  const auto e = t->second.find(key);
  return e == t->second.end() ? nullptr : &e->second;
}

std::optional<std::string> LocalizationSettings::FindEntry(std::string_view table, std::string_view key) const {
  // The pointer is tested, not the text, so an entry with an empty text counts as found and does
  // not fall back.
  if (const std::string* text = FindIn(SelectedLocale(), table, key)) return *text;
  if (const std::string* text = FindIn(defaultLocale_, table, key)) return *text;
  return std::nullopt;
}

std::string LocalizationSettings::GetLocalizedString(std::string_view table, std::string_view key,
                                                     std::span<const FormatArgument> arguments) const {
  const std::optional<std::string> text = FindEntry(table, key);
  // A missing key is returned unformatted, so braces in it stay as they are.
  return text ? FormatComposite(*text, arguments) : std::string(key);
}

// Searches the ids of every locale loaded since the last Clear, so a key the selected locale lacks
// still has its id.
std::optional<std::int64_t> LocalizationSettings::EntryId(std::string_view table, std::string_view key) const {
  const auto t = ids_.find(table);
  if (t == ids_.end()) return std::nullopt;
  const auto it = t->second.idByKey.find(key);
  return it == t->second.idByKey.end() ? std::nullopt : std::optional<std::int64_t>(it->second);
}

std::optional<std::string> LocalizationSettings::KeyOfId(std::string_view table, std::int64_t id) const {
  const auto t = ids_.find(table);
  if (t == ids_.end()) return std::nullopt;
  const auto it = t->second.keyById.find(id);
  return it == t->second.keyById.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::string LocalizationSettings::LanguageCode(std::string_view localeCode) {
  // Without a separator find_first_of gives npos and substr keeps the whole code: "en" stays "en",
  // "pt_BR" becomes "pt".
  return std::string(localeCode.substr(0, localeCode.find_first_of("-_")));
}

}  // namespace engine
