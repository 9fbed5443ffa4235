/*
 * Turns a settings file of sound-to-haptics pairs into a map from feedback type to clip. Load
 * reads the JSON, FromJson checks and collects the pairs, and the constructor fills the map that
 * Find searches. A pair with an unknown type is reported and skipped, so the others still load.
 */
#include "screen/feedback/HapticsLibrary.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "screen/SettingsFile.h"

namespace BW::Screen {

HapticsLibrary::HapticsLibrary(std::vector<Pair> pairs, const std::string& source) {
  for (Pair& pair : pairs) {
    // emplace leaves an existing entry alone, so the first clip wins; the message uses only
    // pair.Type because the clip may already have been moved from.
    if (!clips_.emplace(pair.Type, std::move(pair.Clip)).second)
      engine::LogError(source + ": feedback " + std::string(Utilities::EnumName(pair.Type)) +
                       " has two haptic clips; the first is kept");
  }
}

HapticsLibrary HapticsLibrary::FromJson(const nlohmann::json& json, const std::string& source) {
  engine::JsonReader reader(json, source);
  std::vector<Pair> pairs;
  for (engine::JsonReader& entry : reader.ObjectsOr("soundToHapticsPairs")) {
    Pair pair;
    pair.Type = static_cast<FeedbackType>(entry.Int("Type", -1));
    if (Utilities::EnumName(pair.Type).empty()) {
      entry.Fail("Type", "names no feedback type");
      continue;
    }
    engine::JsonReader clip = entry.Object("Clip");
    pair.Clip.name = clip.String("name");
    pair.Clip.durationSeconds = clip.Double("duration");
    pairs.push_back(std::move(pair));
  }
  reader.LogErrors();
  return HapticsLibrary(std::move(pairs), source);
}

HapticsLibrary HapticsLibrary::Load(const std::filesystem::path& file) {
  nlohmann::json json;
  if (!ReadSettingsFile(file, json, "no haptic clips")) return {};
  return FromJson(json, file.string());
}

const sdk::haptics::HapticClip* HapticsLibrary::Find(FeedbackType type) const {
  auto it = clips_.find(type);
  // The pointer leads into the map, so it is good only while this library lives.
  return it == clips_.end() ? nullptr : &it->second;
}

}  // namespace BW::Screen
