/*
 * Builds feedback rows from JSON and finds them by linear search. Load reads the file and hands
 * the parsed JSON to FromJson, which checks the rows and logs their errors together at the end.
 * Get and Set both stop at the first row of a type, so a preset written by Set is what the next
 * Get returns.
 */
#include "screen/feedback/FeedbackLibrary.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "screen/SettingsFile.h"

namespace BW::Screen {
namespace {

// The member with that number, or nullopt after reporting the field.
template <class T>
std::optional<T> ReadMemberNumber(engine::JsonReader& reader, std::string_view field, T fallback) {
  if (!reader.Has(field)) return fallback;
  const int number = reader.Int(field, static_cast<int>(fallback));
  const T value = static_cast<T>(number);
  // The cast accepts numbers outside the enum, so an empty name is the test for a non-member.
  if (Utilities::EnumName(value).empty()) {
    reader.Fail(field, "names no member: " + std::to_string(number));
    return std::nullopt;
  }
  return value;
}

}  // namespace

FeedbackLibrary FeedbackLibrary::FromJson(const nlohmann::json& json, const std::string& source) {
  engine::JsonReader reader(json, source);
  std::vector<FeedbackData> rows;
  for (engine::JsonReader& row : reader.Objects("Feedbacks")) {
    if (!row.Has("Type")) {
      row.Fail("Type", "is missing");
      continue;
    }
    // All three fields are read before the row is judged, so a row with two bad numbers reports
    // both.
    auto type = ReadMemberNumber(row, "Type", FeedbackType::None);
    auto sound = ReadMemberNumber(row, "SoundId", SoundId::None);
    auto haptic = ReadMemberNumber(row, "HapticPattern", HapticPreset::None);
    if (type && sound && haptic) rows.push_back({*type, *sound, *haptic});
  }
  reader.LogErrors();
  return FeedbackLibrary(std::move(rows));
}

FeedbackLibrary FeedbackLibrary::Load(const std::filesystem::path& file) {
  nlohmann::json json;
  if (!ReadSettingsFile(file, json, "only the built-in feedback rules apply")) return {};
  return FromJson(json, file.string());
}

std::optional<FeedbackData> FeedbackLibrary::Get(FeedbackType type) const {
  for (const FeedbackData& row : rows_)
    if (row.Type == type) return row;
  return std::nullopt;
}

void FeedbackLibrary::Set(FeedbackType type, HapticPreset preset) {
  for (FeedbackData& row : rows_)
    if (row.Type == type) {
      row.HapticPattern = preset;
      return;
    }
  rows_.push_back({type, SoundId::None, preset});
}

}  // namespace BW::Screen
