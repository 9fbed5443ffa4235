/*
 * Turns a JSON recipe into 16-bit samples by generating tones and summing them in a float mix.
 * "tones" are placed one by one and may glide in pitch, while "voices" lay a list of MIDI notes on
 * an even time grid. The mix grows as needed and is clamped once, after everything has been added.
 */
#include "screen/sound/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/ClipSynth.h"

namespace BW::Screen {
namespace {

constexpr std::pair<std::string_view, engine::Waveform> kWaveforms[] = {
    {"sine", engine::Waveform::Sine},     {"square", engine::Waveform::Square}, {"triangle", engine::Waveform::Triangle},
    {"saw", engine::Waveform::Saw},       {"noise", engine::Waveform::Noise}};

engine::Waveform ReadWave(engine::JsonReader& reader) {
  const std::string name = reader.StringOr("wave", "sine");
  for (const auto& [text, wave] : kWaveforms)
    if (name == text) return wave;
  // Reports the bad name but goes on with a sine, so the rest of the recipe is still read.
  reader.Fail("wave", "must be sine, square, triangle, saw or noise, got \"" + name + "\"");
  return engine::Waveform::Sine;
}

// Adds a clip's samples into the mix from `startFrame` on.
void MixIn(std::vector<float>& mix, const engine::AudioClip& clip, std::size_t startFrame) {
  const auto& samples = clip.Samples();
  const std::size_t start = startFrame * engine::kAudioChannels;
  // Grows but never shrinks; a gap before a late tone is filled with silence.
  if (mix.size() < start + samples.size()) mix.resize(start + samples.size(), 0.0f);
  for (std::size_t i = 0; i < samples.size(); ++i) mix[start + i] += static_cast<float>(samples[i]) / 32767.0f;
}

std::size_t FrameAt(double seconds) {
  // Negative times count as 0, since converting a negative value to an unsigned type is undefined.
  return static_cast<std::size_t>(std::max(0.0, seconds) * engine::kAudioSampleRate);
}

engine::ToneSettings ReadTone(engine::JsonReader& reader, float hz) {
  // Fields the recipe leaves out keep the defaults of ToneSettings.
  engine::ToneSettings tone;
  tone.waveform = ReadWave(reader);
  tone.startHz = hz;
  tone.endHz = hz;
  tone.duration = reader.FloatOr("duration", tone.duration);
  tone.attack = reader.FloatOr("attack", tone.attack);
  tone.release = reader.FloatOr("release", tone.release);
  tone.volume = reader.FloatOr("volume", tone.volume);
  tone.pan = reader.FloatOr("pan", tone.pan);
  return tone;
}

}  // namespace

// Equal temperament: note 69 is 440 Hz and 12 notes double it, so 81 gives 880 Hz and 57 gives 220
// Hz.
float SoundSynth::NoteHz(int midiNote) { return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f); }

std::shared_ptr<engine::AudioClip> SoundSynth::FromRecipe(std::string name, engine::JsonReader& reader) {
  std::vector<std::int16_t> samples = Samples(reader);
  // A recipe that yields no samples gives no clip rather than an empty one.
  if (samples.empty()) return nullptr;
  return std::make_shared<engine::AudioClip>(std::move(name), std::move(samples));
}

std::vector<std::int16_t> SoundSynth::Samples(engine::JsonReader& reader) {
  const std::string name;  // the tones' own clips are mixed in and dropped
  std::vector<float> mix;
  for (engine::JsonReader& toneReader : reader.ObjectsOr("tones")) {
    engine::ToneSettings tone = ReadTone(toneReader, toneReader.FloatOr("startHz", 440));
    tone.endHz = toneReader.FloatOr("endHz", tone.startHz);
    MixIn(mix, *engine::ClipSynth::Tone(name, tone), FrameAt(toneReader.DoubleOr("at", 0)));
  }
  for (engine::JsonReader& voice : reader.ObjectsOr("voices")) {
    const double at = voice.DoubleOr("at", 0);
    const double step = voice.DoubleOr("step", 0.25);
    const int transpose = voice.IntOr("transpose", 0);
    std::vector<std::int32_t> notes = voice.IntArray("notes");
    // The pitch of 0 is a placeholder, replaced for each note below.
    engine::ToneSettings tone = ReadTone(voice, 0);
    for (std::size_t i = 0; i < notes.size(); ++i) {
      // A rest still takes its step: with `at` 0 and `step` 0.25, notes 60, 0, 64 start the third
      // at 0.5 s. Tested before transposing, so a transposed voice keeps its rests.
      if (notes[i] <= 0) continue;  // a rest
      tone.startHz = tone.endHz = NoteHz(notes[i] + transpose);
      MixIn(mix, *engine::ClipSynth::Tone(name, tone), FrameAt(at + step * static_cast<double>(i)));
    }
  }
  std::vector<std::int16_t> samples(mix.size());
  std::transform(mix.begin(), mix.end(), samples.begin(), [](float v) {
    // Two overlapping samples of 0.8 sum to 1.6, which is clamped to 1 and stored as 32767 instead
    // of overflowing.
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
  });
  return samples;
}

}  // namespace BW::Screen
