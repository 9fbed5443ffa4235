#pragma once
// The haptic clips authored for feedback types, turned into a map at start-up.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "screen/feedback/FeedbackType.h"
#include "sdk/haptics/HapticController.h"

namespace BW::Screen {

class HapticsLibrary {
 public:
  struct Pair {
    FeedbackType Type = FeedbackType::None;
    sdk::haptics::HapticClip Clip;
  };

  HapticsLibrary() = default;
  // A type listed twice is logged and its first clip kept.
  explicit HapticsLibrary(std::vector<Pair> pairs, const std::string& source = "haptics library");

  // {"soundToHapticsPairs": [{"Type": 28, "Clip": {"name": "...", "duration": 0.3}}]}.
  static HapticsLibrary FromJson(const nlohmann::json& json, const std::string& source);
  static HapticsLibrary Load(const std::filesystem::path& file);

  const sdk::haptics::HapticClip* Find(FeedbackType type) const;
  std::size_t Count() const { return clips_.size(); }

 private:
  std::map<FeedbackType, sdk::haptics::HapticClip> clips_;
};

}  // namespace BW::Screen
