#pragma once
// Audio for the game: sources handed out from a pool of mixer voices, and the global (listener)
// volume. A source keeps its voice for its lifetime and gives it back to the pool when the last
// shared_ptr to it goes; the pool grows when every voice is taken, and never shrinks.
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
  // Plays a clip once at volume x scale, replacing what this source played; the set clip stays.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
  void Stop();
  bool IsPlaying() const;
  // Seconds into what is playing.
  double Time() const;

  float Volume() const { return volume_; }
  void SetVolume(float volume);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  int Voice() const { return voice_; }

 private:
  friend class AudioSystem;
  AudioSource(std::weak_ptr<AudioSystem> system, int voice) : system_(std::move(system)), voice_(voice) {}
  void ApplyGain();

  std::weak_ptr<AudioSystem> system_;
  int voice_;
  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1;
  float oneShotScale_ = 1;
  bool enabled_ = true;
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
  void ReleaseVoice(int voice);

  std::shared_ptr<IAudioBackend> backend_;
  float globalVolume_ = 1;
  int voiceCount_ = 0;
  std::vector<int> freeVoices_;
  std::vector<AudioSource*> sources_;
};

}  // namespace engine
