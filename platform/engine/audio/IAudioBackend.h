#pragma once
// The mixer a front end provides: numbered voices that play one clip each at a gain. The engine's
// AudioSystem decides which voice plays what; a backend only mixes. Called on the main thread.

#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;
  // Makes sure voices 0..count-1 exist (the pool grows, never shrinks).
  virtual void EnsureVoices(int count) = 0;
  // Starts the clip on the voice from its beginning, replacing whatever it played.
  virtual void Start(int voice, std::shared_ptr<const AudioClip> clip, float gain, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  // Final gain 0..1 (source volume x global volume, 0 when the source is disabled).
  virtual void SetGain(int voice, float gain) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  // Seconds into the voice's clip; 0 when stopped.
  virtual double Position(int voice) const = 0;
  // Advances playback by the frame's time. Real mixers play on their own and ignore it.
  virtual void Advance(double /*seconds*/) {}
};

}  // namespace engine
