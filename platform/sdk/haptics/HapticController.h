#pragma once
// The haptics library the feedback service plays through. A desktop has no vibration motor, so this
// stand-in keeps the shape of a phone's haptics SDK (preset patterns by number, clips with a
// fallback preset, constant vibration, stop, two capability flags) and records what it would have
// played. The capability flags are set at construction: the desktop says its OS can play haptics
// (so what a phone would feel reaches the record) and that it has no advanced motor (so clips fall
// back to their preset and no constant vibration is asked for).
// Main thread only.

#include <string>
#include <vector>

namespace sdk::haptics {

// A pattern authored for one reaction; reports how long it plays.
struct HapticClip {
  std::string name;
  double durationSeconds = 0;
};

struct HapticCapabilities {
  // The OS version can play haptics at all.
  bool platformVersionSupported = false;
  // The motor can play clips and constant vibration (the "advanced" haptics of newer phones).
  bool meetsAdvancedRequirements = false;
};

class HapticController {
 public:
  enum class Kind { Preset, Clip, Constant, Stop };
  // One request as the motor would have received it.
  struct Played {
    Kind kind;
    int preset = -1;  // the preset number (Preset, or the fallback a Clip fell back to)
    std::string clip;
    float amplitude = 0;
    float frequency = 0;
    double duration = 0;
  };

  explicit HapticController(HapticCapabilities capabilities = Desktop()) : capabilities_(capabilities) {}
  static HapticCapabilities Desktop() { return {true, false}; }

  void Initialize() { initialized_ = true; }
  bool IsInitialized() const { return initialized_; }
  bool IsPlatformVersionSupported() const { return capabilities_.platformVersionSupported; }
  bool DeviceMeetsAdvancedRequirements() const { return capabilities_.meetsAdvancedRequirements; }

  // Preset patterns are numbered as the game's HapticPreset; -1 plays nothing.
  void PlayPreset(int preset);
  // The preset a clip falls back to where clips cannot play.
  void SetFallbackPreset(int preset) { fallbackPreset_ = preset; }
  int FallbackPreset() const { return fallbackPreset_; }
  // Plays the clip, or its fallback preset on a device without advanced haptics. Returns the clip's
  // length in seconds either way, so callers wait the same on every device.
  double PlayClip(const HapticClip& clip);
  void PlayConstant(float amplitude, float frequency, double durationSeconds);
  void Stop();

  const std::vector<Played>& History() const { return history_; }
  void ClearHistory() { history_.clear(); }

 private:
  HapticCapabilities capabilities_;
  bool initialized_ = false;
  int fallbackPreset_ = -1;
  std::vector<Played> history_;
};

}  // namespace sdk::haptics
