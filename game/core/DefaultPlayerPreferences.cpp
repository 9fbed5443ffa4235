/*
 * Turns the JSON defaults into a fall-back record and a list of platform records, then picks one
 * for the running platform. Load hands the file's JSON to FromJson, or goes to Shipped when the
 * read fails; all three build the object through the same constructor. The pick waits until
 * GetDefaultsForCurrentPlatform is first called.
 */
#include "core/DefaultPlayerPreferences.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace BW::Core {
namespace {

// Missing fields come from a default-constructed record, not from the file's defaultPreferences:
// an entry with only a Platform gets music on even where the fall-back turns it off.
PlayerPreferencePerPlatform ReadRecord(engine::JsonReader& reader) {
  const PlayerPreferencePerPlatform shipped;
  PlayerPreferencePerPlatform record;
  record.Platform = reader.StringOr("Platform", "");
  record.IsSoundEnabled = reader.BoolOr("IsSoundEnabled", shipped.IsSoundEnabled);
  record.IsVibroEnabled = reader.BoolOr("IsVibroEnabled", shipped.IsVibroEnabled);
  record.IsMusicEnabled = reader.BoolOr("IsMusicEnabled", shipped.IsMusicEnabled);
  record.SelectedTheme = reader.StringOr("SelectedTheme", shipped.SelectedTheme);
  record.IsLargeFontEnabled = reader.BoolOr("IsLargeFontEnabled", shipped.IsLargeFontEnabled);
  record.PendingPushesJson = reader.StringOr("PendingPushesJson", shipped.PendingPushesJson);
  return record;
}

}  // namespace

DefaultPlayerPreferences::DefaultPlayerPreferences(PlayerPreferencePerPlatform fallback,
                                                   std::vector<PlayerPreferencePerPlatform> perPlatform,
                                                   std::string runningPlatform)
    : fallback_(std::move(fallback)), perPlatform_(std::move(perPlatform)), runningPlatform_(std::move(runningPlatform)) {}

DefaultPlayerPreferences DefaultPlayerPreferences::FromJson(const nlohmann::json& json, std::string_view source,
                                                            std::string runningPlatform) {
  engine::JsonReader reader(json, std::string(source));
  PlayerPreferencePerPlatform fallback;
  if (auto defaults = reader.ObjectOr("defaultPreferences")) fallback = ReadRecord(*defaults);
  std::vector<PlayerPreferencePerPlatform> perPlatform;
  for (engine::JsonReader& entry : reader.ObjectsOr("preferencePerPlatforms")) perPlatform.push_back(ReadRecord(entry));
  // Comes after the last read, since the nested record readers are not asked to log on their own.
  reader.LogErrors();
  return DefaultPlayerPreferences(std::move(fallback), std::move(perPlatform), std::move(runningPlatform));
}

DefaultPlayerPreferences DefaultPlayerPreferences::Load(const std::filesystem::path& file, std::string runningPlatform) {
  nlohmann::json json;
  std::string error;
  if (!engine::TryReadJsonFile(file, json, error)) {
    engine::LogError(error + "; using the shipped player settings");
    return Shipped(std::move(runningPlatform));
  }
  return FromJson(json, file.string(), std::move(runningPlatform));
}

DefaultPlayerPreferences DefaultPlayerPreferences::Shipped(std::string runningPlatform) {
  return DefaultPlayerPreferences(PlayerPreferencePerPlatform{}, {}, std::move(runningPlatform));
}

const PlayerPreferencePerPlatform& DefaultPlayerPreferences::GetDefaultsForCurrentPlatform() const {
  if (!chosen_) {
    // The size stands for the fall-back, so a search without a match is remembered too and not
    // repeated. With two records, 0 and 1 name a record and 2 the fall-back.
    chosen_ = perPlatform_.size();
    for (std::size_t i = 0; i < perPlatform_.size(); ++i) {
      // The names must match exactly, case included; among duplicates the first wins.
      if (perPlatform_[i].Platform == runningPlatform_) {
        chosen_ = i;
        break;
      }
    }
  }
  // The reference points into this object, so it must not be kept longer than the object.
  return *chosen_ < perPlatform_.size() ? perPlatform_[*chosen_] : fallback_;
}

}  // namespace BW::Core
