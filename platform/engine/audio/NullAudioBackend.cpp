/*
 * Tracks voices in a table and moves their positions by the seconds passed to Advance, producing
 * no sound. Start, Stop and SetGain change a voice, Advance ends or wraps it, and the queries read
 * the result. EnsureVoices has to come first: the setters ignore an index outside the table, and
 * the queries report it as stopped.
 */
#include "engine/audio/NullAudioBackend.h"

#include <cmath>

namespace engine {

NullAudioBackend::Voice* NullAudioBackend::At(int voice) {
  return voice >= 0 && voice < static_cast<int>(voices_.size()) ? &voices_[static_cast<std::size_t>(voice)] : nullptr;
}

void NullAudioBackend::EnsureVoices(int count) {
  if (count > static_cast<int>(voices_.size())) voices_.resize(static_cast<std::size_t>(count));
}

void NullAudioBackend::Start(int voice, std::shared_ptr<const AudioClip> clip, float gain, bool loop) {
  Voice* v = At(voice);
  if (!v) return;
  // Has to precede the move below, which empties `clip`. A null or zero-frame clip leaves the
  // voice stopped, so Advance skips it and does not dereference null.
  v->playing = clip && clip->Frames() > 0;
  v->clip = std::move(clip);
  v->gain = gain;
  v->loop = loop;
  v->position = 0;
  ++v->starts;
}

void NullAudioBackend::Stop(int voice) {
  if (Voice* v = At(voice)) v->playing = false, v->position = 0;
}

void NullAudioBackend::SetGain(int voice, float gain) {
  if (Voice* v = At(voice)) v->gain = gain;
}

bool NullAudioBackend::IsPlaying(int voice) const {
  return voice >= 0 && voice < static_cast<int>(voices_.size()) && voices_[static_cast<std::size_t>(voice)].playing;
}

double NullAudioBackend::Position(int voice) const {
  if (!IsPlaying(voice)) return 0;
  return voices_[static_cast<std::size_t>(voice)].position;
}

void NullAudioBackend::Advance(double seconds) {
  for (auto& v : voices_) {
    if (!v.playing) continue;
    v.position += seconds;
    const double length = v.clip->Length();
    // The slack absorbs rounding in the summed steps, so a one-shot landing a hair short of its
    // length ends now, not a step later.
    if (v.position < length - 1e-9) continue;
    if (v.loop) v.position = std::fmod(v.position, length);
    else v.playing = false, v.position = 0;
  }
}

int NullAudioBackend::AudibleCount() const {
  int n = 0;
  for (const auto& v : voices_) n += v.playing && v.gain > 0 ? 1 : 0;
  return n;
}

}  // namespace engine
