#pragma once
// Audio for the game: sources handed out from a pool of mixer voices, and the global (listener)
// volume. A source keeps its voices for its lifetime and gives them back to the pool when the last
// shared_ptr to it goes; the pool grows when every voice is taken, and never shrinks.
//
// One-shots sound over each other: each takes a voice of its source that is silent, borrowing one
// more from the pool when none is, up to the source's one-shot limit. At the limit a new one-shot is
// dropped rather than cutting off one that is playing, and a one-shot never cuts off what Play()
// started (nor Play() a one-shot).
//
// A source's gain is its volume x the global volume, and 0 while it is disabled: a disabled source
// keeps its place in the clip but is not heard (the sound and music switches rely on that).
// Main thread only. Update(dt) once a frame advances headless playback.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/IAudioBackend.h"

namespace engine {

class AudioSystem;

class AudioSource {
 public:
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  // Plays the set clip from its start (looping if Loop()).
  void Play();
  // Plays a clip once at volume x scale over whatever this source plays; the set clip stays.
  // False when the source already plays OneShotLimit() one-shots and this one is dropped.
  bool PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
  // Stops everything the source plays.
  void Stop();
  bool IsPlaying() const;
  // Seconds into what Play() started (or the last one-shot on the same voice).
  double Time() const;
  int OneShotLimit() const { return oneShotLimit_; }
  // At least 1.
  void SetOneShotLimit(int limit) { oneShotLimit_ = limit < 1 ? 1 : limit; }
  int PlayingOneShots() const;

  float Volume() const { return volume_; }
  void SetVolume(float volume);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // The voice Play() uses.
  int Voice() const { return voices_[main_].voice; }
  // Every voice the source holds, the Play() voice among them.
  int VoiceCount() const { return static_cast<int>(voices_.size()); }

  static constexpr int kDefaultOneShotLimit = 8;

 private:
  friend class AudioSystem;
  struct Slot {
    int voice = -1;
    float scale = 1;       // the one-shot's volume scale; 1 for Play()
    bool oneShot = false;  // what the voice last started
  };
  AudioSource(std::weak_ptr<AudioSystem> system, int voice) : system_(std::move(system)), voices_{Slot{voice}} {}
  void ApplyGain();
  void ApplyGain(const Slot& slot, const AudioSystem& system) const;
  bool SlotPlaying(const Slot& slot, const AudioSystem& system) const;
  // A slot whose voice is silent (borrowing a voice from the pool when none is), never `except`.
  std::size_t IdleSlot(AudioSystem& system, std::size_t except);

  std::weak_ptr<AudioSystem> system_;
  std::vector<Slot> voices_;
  std::size_t main_ = 0;
  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1;
  bool enabled_ = true;
  int oneShotLimit_ = kDefaultOneShotLimit;
};

class AudioSystem : public std::enable_shared_from_this<AudioSystem> {
 public:
  static std::shared_ptr<AudioSystem> Create(std::shared_ptr<IAudioBackend> backend);

  // A source with a voice of its own from the pool.
  std::shared_ptr<AudioSource> CreateSource();
  float GlobalVolume() const { return globalVolume_; }
  // Clamped to 0..1; applies to every source at once.
  void SetGlobalVolume(float volume);
  void Update(double dt) { backend_->Advance(dt); }

  IAudioBackend& Backend() { return *backend_; }
  int VoiceCount() const { return voiceCount_; }
  int FreeVoiceCount() const { return static_cast<int>(freeVoices_.size()); }

 private:
  friend class AudioSource;
  explicit AudioSystem(std::shared_ptr<IAudioBackend> backend) : backend_(std::move(backend)) {}
  int AcquireVoice();
  void ReleaseVoice(int voice);

  std::shared_ptr<IAudioBackend> backend_;
  float globalVolume_ = 1;
  int voiceCount_ = 0;
  std::vector<int> freeVoices_;
  std::vector<AudioSource*> sources_;
};

}  // namespace engine
