#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace BW::Core {

// The settings a player starts with on one platform.
struct PlayerPreferencePerPlatform {
  std::string Platform;
  bool IsSoundEnabled = true;
  bool IsVibroEnabled = true;
  bool IsMusicEnabled = true;
  std::string SelectedTheme;
  bool IsLargeFontEnabled = false;
  std::string PendingPushesJson;
};

// Default settings per platform: the first record for the running platform, else the fall-back
// record. The choice is made at the first read and kept for the run.
class DefaultPlayerPreferences {
 public:
  DefaultPlayerPreferences(PlayerPreferencePerPlatform fallback, std::vector<PlayerPreferencePerPlatform> perPlatform,
                           std::string runningPlatform);

  // Reads {"defaultPreferences": {...}, "preferencePerPlatforms": [{...}, ...]} with the record
  // fields named as in PlayerPreferencePerPlatform. A bad field is reported through LogError naming
  // source and field, and that field keeps the shipped default.
  static DefaultPlayerPreferences FromJson(const nlohmann::json& json, std::string_view source,
                                           std::string runningPlatform);
  // Reads the defaults file (assets/settings/player_preferences.json); a file that is missing or
  // not JSON is reported through LogError with its path, and the shipped defaults stand in.
  static DefaultPlayerPreferences Load(const std::filesystem::path& file, std::string runningPlatform);
  // Sound, vibration and music on, no theme, normal font, for every platform.
  static DefaultPlayerPreferences Shipped(std::string runningPlatform);

  const PlayerPreferencePerPlatform& GetDefaultsForCurrentPlatform() const;

 private:
  PlayerPreferencePerPlatform fallback_;
  std::vector<PlayerPreferencePerPlatform> perPlatform_;
  std::string runningPlatform_;
  // Index into perPlatform_, or perPlatform_.size() for the fall-back; an index survives copies.
  mutable std::optional<std::size_t> chosen_;
};

}  // namespace BW::Core
