#pragma once
// The window's mixer on SDL_mixer: 44.1 kHz, 16-bit, always stereo, with a buffer of 1024 frames
// (short enough that a tap sounds with the touch). Each engine voice is one mixer channel; clips are
// wrapped without copying and kept alive while a channel may play them.

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/IAudioBackend.h"

struct Mix_Chunk;

namespace engine {

inline constexpr int kMixerBufferFrames = 1024;

class SdlMixerBackend final : public IAudioBackend {
 public:
  // Opens the audio device; nullptr (logged) when there is none, and the caller falls back to the
  // null mixer. SDL's audio subsystem must be initialised.
  static std::shared_ptr<SdlMixerBackend> Open();
  ~SdlMixerBackend() override;
  // Stops every voice and closes the device; afterwards the mixer is silent and every call does
  // nothing. The window calls it before SDL shuts down, since sources may keep the mixer longer.
  void Close();

  void EnsureVoices(int count) override;
  void Start(int voice, std::shared_ptr<const AudioClip> clip, float gain, bool loop) override;
  void Stop(int voice) override;
  void SetGain(int voice, float gain) override;
  bool IsPlaying(int voice) const override;
  double Position(int voice) const override;

 private:
  SdlMixerBackend() = default;
  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);

  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    std::uint64_t startedMs = 0;
    bool loop = false;
  };
  struct Chunk {
    std::shared_ptr<const AudioClip> clip;
    Mix_Chunk* chunk = nullptr;
  };
  int channels_ = 0;
  bool closed_ = false;
  std::vector<Voice> voices_;
  std::map<std::uint64_t, Chunk> chunks_;
};

}  // namespace engine
