/*
 * Forwards saves and loads to the engine's preferences store. A write sets the value, then calls
 * the store's Save, and returns what the setter answered. Bools and date-times travel as other
 * types, an integer and a decimal text, so their overloads call the int and text ones and share
 * that flush.
 */
#include "core/PrefsSaveService.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "engine/prefs/IPreferences.h"
#include "engine/time/DateTime.h"


namespace BW::Core {
namespace {

// Takes only a complete decimal number that fits 64 bits: "-12" parses, while "12 ", "+12", an
// empty text and 9223372036854775808 give nullopt.
std::optional<std::int64_t> ParseInt64(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  // The parser stops at the first character it cannot use, so ptr short of end means trailing
  // text.
  if (error != std::errc{} || ptr != end || text.empty()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

PrefsSaveService::PrefsSaveService(std::shared_ptr<engine::IPreferences> preferences)
    : preferences_(std::move(preferences)) {}

bool PrefsSaveService::Save(std::string_view key, int value) {
  const bool committed = preferences_->SetInt(key, value);
  preferences_->Save();
  return committed;
}

bool PrefsSaveService::Save(std::string_view key, float value) {
  const bool committed = preferences_->SetFloat(key, value);
  preferences_->Save();
  return committed;
}

bool PrefsSaveService::Save(std::string_view key, std::string_view value) {
  const bool committed = preferences_->SetString(key, value);
  preferences_->Save();
  return committed;
}

// The conditional yields an int, which selects the int overload; passing the bool on would call
// this method again.
bool PrefsSaveService::Save(std::string_view key, bool value) { return Save(key, value ? 1 : 0); }

bool PrefsSaveService::SaveAtLeast(std::string_view key, int value) {
  // The store does the comparison: reading and then writing here would let another process store a
  // larger count in between. With 7 stored, a value of 5 leaves 7.
  const bool committed = preferences_->SetIntAtLeast(key, value);
  preferences_->Save();
  return committed;
}

std::string PrefsSaveService::SaveProblem() const { return preferences_->WriteProblem(); }

bool PrefsSaveService::LoadBool(std::string_view key, bool defaultValue) const {
  // Asked first, so that defaultValue serves only a missing key and a stored 0 still reads false.
  if (!preferences_->HasKey(key)) {
    return defaultValue;
  }
  return preferences_->GetInt(key, 0) != 0;
}

int PrefsSaveService::LoadInt(std::string_view key, int defaultValue) const {
  return preferences_->GetInt(key, defaultValue);
}

float PrefsSaveService::LoadFloat(std::string_view key, float defaultValue) const {
  return preferences_->GetFloat(key, defaultValue);
}

std::string PrefsSaveService::LoadString(std::string_view key, std::string_view defaultValue) const {
  return preferences_->GetString(key, defaultValue);
}

bool PrefsSaveService::Save(std::string_view key, const engine::DateTime& dateTime) {
  // The temporary string lives until the call returns, so the view stays valid throughout Save.
  return Save(key, std::string_view(std::to_string(dateTime.ToBinary())));
}

engine::DateTime PrefsSaveService::LoadDateTime(std::string_view key,
                                                const engine::DateTime& defaultValue) const {
  if (!preferences_->HasKey(key)) {
    return defaultValue;
  }
  // Text that is not a number gives defaultValue and stays in the store, unlike in
  // LoadAndSaveDefaultDateTime.
  const std::optional<std::int64_t> binary = ParseInt64(preferences_->GetString(key, {}));
  return binary ? engine::DateTime::FromBinary(*binary) : defaultValue;
}

engine::DateTime PrefsSaveService::LoadAndSaveDefaultDateTime(std::string_view key,
                                                              const engine::DateTime& defaultValue) {
  if (preferences_->HasKey(key)) {
    if (const std::optional<std::int64_t> binary = ParseInt64(preferences_->GetString(key, {}))) {
      return engine::DateTime::FromBinary(*binary);
    }
  }
  // Reached for a missing key and also for text that does not parse, which is overwritten here so
  // that the next load finds a valid date-time.
  Save(key, defaultValue);
  return defaultValue;
}

bool PrefsSaveService::HasKey(std::string_view key) const { return preferences_->HasKey(key); }

// Deletions are flushed like every write: a kill must not bring back a record that was cleared
// after its reward was paid.
bool PrefsSaveService::RemoveKey(std::string_view key) {
  const bool committed = preferences_->DeleteKey(key);
  preferences_->Save();
  return committed;
}

bool PrefsSaveService::ClearAllPrefs() {
  const bool committed = preferences_->DeleteAll();
  preferences_->Save();
  return committed;
}

bool PrefsSaveService::SaveIfNew(std::string_view key, int value) {
  if (!preferences_->HasKey(key)) {
    return Save(key, value);
  }
  // A key that is present counts as done whatever it holds, a stored 0 included, and nothing is
  // written.
  return true;
}

}  // namespace BW::Core
