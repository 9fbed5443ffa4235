#pragma once
// Which sound and which haptic preset belong to a feedback type: ordered rows, of which the first
// row of a type counts. Read from assets/settings/feedback_library.json; the service menu may change
// presets at run time, and such edits last until the app ends.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "screen/feedback/FeedbackType.h"
#include "screen/feedback/HapticPreset.h"
#include "screen/sound/SoundId.h"

namespace BW::Screen {

struct FeedbackData {
  FeedbackType Type = FeedbackType::None;
  Screen::SoundId SoundId = Screen::SoundId::None;  // None: no sound
  HapticPreset HapticPattern = HapticPreset::None;  // None: no haptic
};

class FeedbackLibrary {
 public:
  FeedbackLibrary() = default;
  explicit FeedbackLibrary(std::vector<FeedbackData> rows) : rows_(std::move(rows)) {}

  // {"Feedbacks": [{"Type": 7, "SoundId": 49, "HapticPattern": 4}, ...]}; a row naming a number that
  // is no member is logged with the source and its position and left out.
  static FeedbackLibrary FromJson(const nlohmann::json& json, const std::string& source);
  // A missing or broken file is logged with its path and gives an empty library (built-in rules only).
  static FeedbackLibrary Load(const std::filesystem::path& file);

  // The first row of the type.
  std::optional<FeedbackData> Get(FeedbackType type) const;
  // Sets the first row's preset, or appends {type, no sound, preset}.
  void Set(FeedbackType type, HapticPreset preset);
  const std::vector<FeedbackData>& Feedbacks() const { return rows_; }

 private:
  std::vector<FeedbackData> rows_;
};

}  // namespace BW::Screen
