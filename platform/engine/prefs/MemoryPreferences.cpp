/*
 * Keeps preferences in one ordered map from key to a variant of int, float or text. Setters
 * replace the value and its type together, and getters look the key up and then check the type.
 * Nothing is written to disk, so each change returns true.
 */
#include "engine/prefs/MemoryPreferences.h"

namespace engine {

bool MemoryPreferences::SetInt(std::string_view key, std::int32_t value) {
  values_.insert_or_assign(std::string(key), value);
  return true;
}
bool MemoryPreferences::SetFloat(std::string_view key, float value) {
  values_.insert_or_assign(std::string(key), value);
  return true;
}
bool MemoryPreferences::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
  return true;
}
// Only a larger stored integer holds out: over 5, setting 3 keeps 5 and setting 7 stores 7. A
// missing key, or a float or text value, gives way to any integer.
bool MemoryPreferences::SetIntAtLeast(std::string_view key, std::int32_t value) {
  const auto found = values_.find(key);
  const auto* stored = found != values_.end() ? std::get_if<std::int32_t>(&found->second) : nullptr;
  if (stored != nullptr && *stored > value) return true;
  return SetInt(key, value);
}

std::int32_t MemoryPreferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  // get_if gives null for another type, where std::get would throw.
  const auto* value = std::get_if<std::int32_t>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

float MemoryPreferences::GetFloat(std::string_view key, float defaultValue) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  const auto* value = std::get_if<float>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::string(defaultValue);
  const auto* value = std::get_if<std::string>(&found->second);
  return value != nullptr ? *value : std::string(defaultValue);
}

bool MemoryPreferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool MemoryPreferences::DeleteKey(std::string_view key) {
  // Deleting a missing key also succeeds.
  if (const auto found = values_.find(key); found != values_.end()) values_.erase(found);
  return true;
}

bool MemoryPreferences::DeleteAll() {
  values_.clear();
  return true;
}

}  // namespace engine
