#pragma once
// The sound library: the effect of each SoundId, the background tracks and the fade settings, read
// from assets/settings/sound_library.json. Clips are synthesised from the file's recipes when the
// library is read; ball skins name the same recipes for their hit sounds.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/tween/Ease.h"
#include "engine/core/FrameLoop.h"
#include "screen/sound/Sound.h"
#include "screen/sound/SoundSynthesis.h"

namespace BW::Screen {

struct AudioAdditionalSettings {
  // Seconds are doubles so a fade of 0.15 s lasts exactly that long on the stepped clock.
  double MusicFadeDuration = 1;
  float MusicStartFadeValue = 0;
  engine::Ease MusicFadeEase = engine::Ease::InSine;
  double SoundFadeTime = 0.15;
  engine::Ease SoundFadeEase = engine::Ease::InSine;
};

class SoundLibrary {
 public:
  SoundLibrary() = default;
  SoundLibrary(std::vector<Sound> sounds, std::vector<std::shared_ptr<engine::AudioClip>> backgroundMusic,
               AudioAdditionalSettings settings = {});

  // {"clips": {name: recipe}, "sounds": [{"SoundId", "Clip", "Loop", "WithCooldown", "CooldownDelay",
  // "Volume"}], "backgroundMusic": [clip names], "additionalSettings": {...}}. Every problem is
  // logged naming the source and the field; what is readable is kept. With `synthesiseOn` the clips
  // are made on a worker (see SoundSynthesis) and reach that loop's main thread one by one; the
  // library's copies share them.
  static SoundLibrary FromJson(const nlohmann::json& json, const std::string& source,
                               engine::FrameLoop* synthesiseOn = nullptr);
  // A missing or broken file is logged with its path and gives an empty library.
  static SoundLibrary Load(const std::filesystem::path& file, engine::FrameLoop* synthesiseOn = nullptr);

  // Builds SfxSounds from the sound list; an id listed twice is logged and its first entry kept.
  void Init();
  const std::map<SoundId, Sound>& SfxSounds() const { return sfx_; }
  const std::vector<Sound>& Sounds() const { return sounds_; }
  const std::vector<std::shared_ptr<engine::AudioClip>>& BackgroundMusic() const { return music_; }
  const AudioAdditionalSettings& AdditionalSettings() const { return settings_; }
  // A synthesised clip by recipe name, or nullptr.
  std::shared_ptr<engine::AudioClip> Clip(const std::string& name) const;
  // A sound made from a recipe outside the id map (a ball skin's hit sound); its id is
  // BallHitCustom, and an unknown clip name leaves the clip missing (PlayCustom says so).
  Sound CustomSound(const std::string& clip, float volume) const;
  // The clips still being made; null when they were made at once.
  SoundSynthesis* Synthesis() const { return synthesis_.get(); }

 private:
  std::vector<Sound> sounds_;
  std::vector<std::shared_ptr<engine::AudioClip>> music_;
  AudioAdditionalSettings settings_;
  std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> clips_;
  std::map<SoundId, Sound> sfx_;
  std::string source_;
  std::shared_ptr<SoundSynthesis> synthesis_;
};

// The ease named as in engine::Ease ("InSine"); nullopt for any other text.
std::optional<engine::Ease> EaseByName(std::string_view name);

}  // namespace BW::Screen
