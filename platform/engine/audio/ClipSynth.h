#pragma once
// Makes the game's short sounds from oscillators and envelopes: taps, hits, whooshes, chimes.
// Every clip is a pure function of its parameters (noise comes from a fixed seed), so the same
// build always sounds the same and tests can reason about the samples.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct ToneSettings {
  Waveform waveform = Waveform::Sine;
  float startHz = 440;
  float endHz = 440;        // the pitch glides linearly from start to end
  float duration = 0.2f;    // seconds
  float attack = 0.005f;    // seconds to full level
  float release = 0.05f;    // seconds of fade at the end
  float volume = 0.5f;      // peak, 0..1
  float pan = 0;            // -1 left .. 1 right
};

class ClipSynth {
 public:
  static std::shared_ptr<AudioClip> Tone(std::string name, const ToneSettings& tone);
  // Tones played one after another (a chime), each note `noteDuration` long, overlapping by half.
  static std::shared_ptr<AudioClip> Arpeggio(std::string name, const std::vector<float>& hz, float noteDuration,
                                             float volume = 0.4f);
  // The set the engine's demo and the sound library start from: "tap", "toggle", "hit", "whoosh",
  // "chime", "coin", "pop", "loop_pad" (a seamless 2 s loop).
  static std::vector<std::shared_ptr<AudioClip>> DefaultSet();
};

}  // namespace engine
