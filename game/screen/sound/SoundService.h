#pragma once
// Plays the effects of the sound library from a pool of audio sources, and the background music.
//
// A source is either idle in the pool (first in, first out) or in exactly one playing set, the set
// of the SoundId it plays. The pool starts with the main source, grows to the largest number of
// sounds played at once and never shrinks. Each playing sound waits, on the frame loop's Tasks
// phase, for its clip's length in scaled time (a looping one for its token) or for its token; a
// cancelled sound still playing fades out over SoundFadeTime before it goes back.
// Cooldowns are measured on the device clock (real time). A library whose clips are still being made
// plays a sound asked for meanwhile when its clip arrives, and starts the music then if it is still
// wanted. Main thread only; needs a FrameLoop and a TweenManager, and must outlive neither.

#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/IPlayerPreferences.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FrameLoop.h"
#include "engine/tween/Tween.h"
#include "screen/sound/ISoundService.h"
#include "screen/sound/SoundLibrary.h"

namespace BW::Screen {

// Volume fades of audio sources with the library's settings.
class AudioEffectController {
 public:
  explicit AudioEffectController(AudioAdditionalSettings settings) : settings_(settings) {}
  // Sets the volume to `start` and tweens it to `target`.
  engine::Tween FadeAudio(std::shared_ptr<engine::AudioSource> source, float start, float target, double duration,
                          engine::Ease ease) const;
  // From the current volume to 0 over SoundFadeTime.
  engine::Tween FadeSound(std::shared_ptr<engine::AudioSource> source) const;
  // From MusicStartFadeValue to `target` over MusicFadeDuration.
  engine::Tween FadeMusic(std::shared_ptr<engine::AudioSource> source, float target) const;

 private:
  AudioAdditionalSettings settings_;
};

// One looping background track and its fade.
class MusicSourceController {
 public:
  MusicSourceController(std::shared_ptr<engine::AudioSource> source, const AudioEffectController& effects)
      : source_(std::move(source)), effects_(&effects) {}
  // Fades in from the start value and plays.
  void Play();
  // Fades to 0 from the start value and stops when the fade ends.
  void Stop();
  const std::shared_ptr<engine::AudioSource>& Source() const { return source_; }

 private:
  std::shared_ptr<engine::AudioSource> source_;
  const AudioEffectController* effects_;
  engine::Tween fade_;
};

class SoundService final : public ISoundService {
 public:
  SoundService(std::shared_ptr<engine::AudioSystem> audio, SoundLibrary library,
               std::shared_ptr<Core::IPlayerPreferences> preferences, engine::FrameLoop& loop);
  ~SoundService() override;

  // Once, before the first sound: the main source into the pool, the id map, the music tracks.
  void Start();

  bool IsMusicEnabled() const override;
  void SetMusicEnabled(bool value) override;
  bool IsSoundEnabled() const override;
  void SetSoundEnabled(bool value) override;
  void StopAllSoundById(SoundId id) override;
  void PlayBackgroundMusic() override;
  void StopBackgroundMusic() override;
  void PlaySoundById(SoundId id, engine::CancellationToken token = {}) override;
  void PlayCustom(const Sound& sound, engine::CancellationToken token = {}) override;
  void Mute(bool mute) override;

  const SoundLibrary& Library() const { return library_; }
  std::size_t PoolSize() const { return pool_.size(); }
  std::size_t PlayingCount(SoundId id) const;
  const std::vector<std::unique_ptr<MusicSourceController>>& Music() const { return music_; }

 private:
  struct Playing {
    std::shared_ptr<engine::AudioSource> source;
    engine::Tween fade;
    SoundId id = SoundId::None;
    bool loop = false;
    double startTime = 0;
    double length = 0;
    engine::CancellationToken token;
    bool fading = false;
  };

  void Tick(const engine::FrameTime& time);
  void OnClipFilled(const std::shared_ptr<engine::AudioClip>& clip);
  void BackToPool(const std::shared_ptr<Playing>& playing);
  std::shared_ptr<Playing> TakeSource();

  std::shared_ptr<engine::AudioSystem> audio_;
  SoundLibrary library_;
  std::shared_ptr<Core::IPlayerPreferences> preferences_;
  engine::FrameLoop& loop_;
  AudioEffectController effects_;
  std::shared_ptr<engine::AudioSource> mainSource_;
  std::vector<std::unique_ptr<MusicSourceController>> music_;
  std::deque<std::shared_ptr<Playing>> pool_;
  std::map<SoundId, std::set<std::shared_ptr<Playing>>> playing_;
  std::map<SoundId, double> lastPlayTime_;
  engine::ScopedConnection ticker_;
  engine::ScopedConnection clipFilled_;
  // Sounds asked for while their clip was still being made (see SoundSynthesis).
  std::vector<std::pair<Sound, engine::CancellationToken>> waiting_;
  bool musicWanted_ = false;
  bool started_ = false;
};

}  // namespace BW::Screen
