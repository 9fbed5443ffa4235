#pragma once
// The headless mixer: plays nothing but keeps each voice's position on the stepped clock, so a
// one-shot ends exactly after its clip's length and tests can check what would be heard.

#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace engine {

class NullAudioBackend final : public IAudioBackend {
 public:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    float gain = 0;
    bool loop = false;
    bool playing = false;
    double position = 0;
    int starts = 0;  // how many times a clip was started on it
  };

  void EnsureVoices(int count) override;
  void Start(int voice, std::shared_ptr<const AudioClip> clip, float gain, bool loop) override;
  void Stop(int voice) override;
  void SetGain(int voice, float gain) override;
  bool IsPlaying(int voice) const override;
  double Position(int voice) const override;
  void Advance(double seconds) override;

  const std::vector<Voice>& Voices() const { return voices_; }
  // The number of voices playing with a gain above zero: what a listener would hear.
  int AudibleCount() const;

 private:
  Voice* At(int voice);
  std::vector<Voice> voices_;
};

}  // namespace engine
