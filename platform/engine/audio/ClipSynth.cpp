/*
 * Builds sound effects from oscillators instead of recordings. MixTone adds each tone into a
 * growing buffer of interleaved stereo floats, and Finish turns the sum into 16-bit samples, so
 * layered or overlapping notes are clipped once, after mixing. The noise seed is fixed, so the
 * same settings give the same samples.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

namespace {

float Oscillate(Waveform waveform, double phase, std::uint32_t& noise) {
  // Keeps only the fraction of the cycle, so phase may grow without limit: 3.25 and 0.25 give the
  // same value.
  const double p = phase - std::floor(phase);
  switch (waveform) {
    case Waveform::Sine: return static_cast<float>(std::sin(2 * std::numbers::pi * p));
    case Waveform::Square: return p < 0.5 ? 0.8f : -0.8f;
    // Rises from -1 at p = 0 to 1 at 0.5, then falls back, crossing 0 at 0.25 and 0.75.
    case Waveform::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    case Waveform::Saw: return static_cast<float>(2 * p - 1);
    case Waveform::Noise:
      // The state is the caller's, so each call continues the sequence. It must not start at 0,
      // since xor and shifts would leave it there.
      noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
      return static_cast<float>(noise) / 2147483648.0f - 1.0f;
  }
  return 0;
}

// Clamping first makes loud mixes saturate instead of overflowing 16 bits: 1.5 becomes 32767.
std::int16_t ToSample(float v) { return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }

void MixTone(std::vector<float>& stereo, std::size_t startFrame, const ToneSettings& tone) {
  const auto frames = static_cast<std::size_t>(std::max(0.0f, tone.duration) * kAudioSampleRate);
  // Only ever grows, and new space is silent, so tones mixed earlier are kept.
  if (stereo.size() < (startFrame + frames) * 2) stereo.resize((startFrame + frames) * 2, 0.0f);
  // Constant-power panning. With the sqrt(2) factor below, pan 0 gives gain 1 on both sides and
  // pan 1 gives 0 left and about 1.41 right.
  const float left = std::sqrt((1 - std::clamp(tone.pan, -1.0f, 1.0f)) / 2);
  const float right = std::sqrt((1 + std::clamp(tone.pan, -1.0f, 1.0f)) / 2);
  std::uint32_t noise = 0x2545F491u;
  double phase = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / kAudioSampleRate;
    // A single frame would otherwise divide by zero.
    const float progress = frames > 1 ? static_cast<float>(i) / static_cast<float>(frames - 1) : 0;
    const float hz = tone.startHz + (tone.endHz - tone.startHz) * progress;
    float envelope = 1;
    if (tone.attack > 0 && t < tone.attack) envelope = t / tone.attack;
    const float untilEnd = tone.duration - t;
    // Taking the smaller value lets attack and release overlap in a short tone without a jump.
    if (tone.release > 0 && untilEnd < tone.release) envelope = std::min(envelope, std::max(0.0f, untilEnd / tone.release));
    const float v = Oscillate(tone.waveform, phase, noise) * envelope * tone.volume;
    // Adding up the pitch frame by frame keeps the wave continuous during a sweep; 441 Hz advances
    // it by 0.01 cycle.
    phase += static_cast<double>(hz) / kAudioSampleRate;
    stereo[(startFrame + i) * 2] += v * left * std::numbers::sqrt2_v<float>;
    stereo[(startFrame + i) * 2 + 1] += v * right * std::numbers::sqrt2_v<float>;
  }
}

std::shared_ptr<AudioClip> Finish(std::string name, const std::vector<float>& stereo) {
  std::vector<std::int16_t> samples(stereo.size());
  std::transform(stereo.begin(), stereo.end(), samples.begin(), ToSample);
  return std::make_shared<AudioClip>(std::move(name), std::move(samples));
}

}  // namespace

std::shared_ptr<AudioClip> ClipSynth::Tone(std::string name, const ToneSettings& tone) {
  std::vector<float> stereo;
  MixTone(stereo, 0, tone);
  return Finish(std::move(name), stereo);
}

std::shared_ptr<AudioClip> ClipSynth::Arpeggio(std::string name, const std::vector<float>& hz, float noteDuration,
                                               float volume) {
  std::vector<float> stereo;
  // Each note starts halfway through the one before: four 0.18 s notes start at 0, 0.09, 0.18 and
  // 0.27 s and end at 0.45 s.
  const auto step = static_cast<std::size_t>(noteDuration * 0.5f * kAudioSampleRate);
  for (std::size_t i = 0; i < hz.size(); ++i) {
    ToneSettings note{Waveform::Triangle, hz[i], hz[i], noteDuration, 0.004f, noteDuration * 0.6f, volume, 0};
    MixTone(stereo, i * step, note);
  }
  return Finish(std::move(name), stereo);
}

std::vector<std::shared_ptr<AudioClip>> ClipSynth::DefaultSet() {
  std::vector<std::shared_ptr<AudioClip>> set;
  set.push_back(Tone("tap", {Waveform::Sine, 900, 700, 0.06f, 0.002f, 0.04f, 0.5f, 0}));
  set.push_back(Tone("toggle", {Waveform::Triangle, 600, 900, 0.08f, 0.002f, 0.05f, 0.45f, 0}));
  set.push_back(Tone("hit", {Waveform::Sine, 180, 90, 0.14f, 0.001f, 0.12f, 0.7f, 0}));
  // Noise ignores the phase, so both frequencies can be 0.
  set.push_back(Tone("whoosh", {Waveform::Noise, 0, 0, 0.3f, 0.08f, 0.2f, 0.25f, 0}));
  set.push_back(Arpeggio("chime", {523.25f, 659.25f, 783.99f, 1046.5f}, 0.18f));
  set.push_back(Arpeggio("coin", {987.77f, 1318.5f}, 0.1f, 0.35f));
  set.push_back(Tone("pop", {Waveform::Sine, 400, 1200, 0.07f, 0.001f, 0.05f, 0.5f, 0}));
  // Whole cycles of 110 Hz and 165 Hz in 2 s, and no envelope, so the loop has no seam.
  ToneSettings pad{Waveform::Sine, 110, 110, 2.0f, 0, 0, 0.18f, 0};
  std::vector<float> stereo;
  MixTone(stereo, 0, pad);
  pad.startHz = pad.endHz = 165;
  // Mixed over the same frames as the first tone; together they peak at 0.36 at most, so nothing
  // clips.
  MixTone(stereo, 0, pad);
  set.push_back(Finish("loop_pad", stereo));
  return set;
}

}  // namespace engine
