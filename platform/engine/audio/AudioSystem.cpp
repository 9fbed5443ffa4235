/*
 * Maps sources onto numbered backend voices and pushes a new gain whenever a volume or switch
 * changes. AudioSystem owns the voice numbers and keeps raw pointers to live sources, while each
 * source holds only a weak reference back, so its calls do nothing once the system is gone. A
 * source starts with one voice and borrows more as its sounds overlap, returning them all when
 * destroyed.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

namespace engine {

std::shared_ptr<AudioSystem> AudioSystem::Create(std::shared_ptr<IAudioBackend> backend) {
  return std::shared_ptr<AudioSystem>(new AudioSystem(std::move(backend)));
}

int AudioSystem::AcquireVoice() {
  if (freeVoices_.empty()) {
    // Voices are numbered from 0, so with two in existence this asks for three and hands out
    // number 2.
    backend_->EnsureVoices(voiceCount_ + 1);
    return voiceCount_++;
  }
  // Lowest free voice first, so the pool is reused in a stable order.
  auto lowest = std::min_element(freeVoices_.begin(), freeVoices_.end());
  const int voice = *lowest;
  freeVoices_.erase(lowest);
  return voice;
}

std::shared_ptr<AudioSource> AudioSystem::CreateSource() {
  // weak_from_this yields a usable reference only when a shared_ptr owns the system, which Create
  // guarantees.
  auto source = std::shared_ptr<AudioSource>(new AudioSource(weak_from_this(), AcquireVoice()));
  sources_.push_back(source.get());
  return source;
}

void AudioSystem::ReleaseVoice(int voice) {
  // Stopped before it joins the pool, so the next source to take it starts with a silent voice.
  backend_->Stop(voice);
  freeVoices_.push_back(voice);
}

void AudioSystem::SetGlobalVolume(float volume) {
  globalVolume_ = std::clamp(volume, 0.0f, 1.0f);
  for (auto* source : sources_) source->ApplyGain();
}

AudioSource::~AudioSource() {
  if (auto system = system_.lock()) {
    // sources_ holds raw pointers, so this entry must go or SetGlobalVolume would call a destroyed
    // source.
    std::erase(system->sources_, this);
    for (const Slot& slot : voices_) system->ReleaseVoice(slot.voice);
  }
}

void AudioSource::ApplyGain(const Slot& slot, const AudioSystem& system) const {
  // Volume and scale are clamped together before the global volume applies: 1 x 2 at global 0.5
  // gives 0.5, not 1. With 0.5 x 0.8 at global 0.5 the result is 0.2.
  const float gain = enabled_ ? std::clamp(volume_ * slot.scale, 0.0f, 1.0f) * system.globalVolume_ : 0.0f;
  system.backend_->SetGain(slot.voice, gain);
}

void AudioSource::ApplyGain() {
  if (auto system = system_.lock())
    for (const Slot& slot : voices_) ApplyGain(slot, *system);
}

bool AudioSource::SlotPlaying(const Slot& slot, const AudioSystem& system) const { return system.backend_->IsPlaying(slot.voice); }

std::size_t AudioSource::IdleSlot(AudioSystem& system, std::size_t except) {
  for (std::size_t i = 0; i < voices_.size(); ++i)
    if (i != except && !SlotPlaying(voices_[i], system)) return i;
  // May reallocate voices_, so callers take their Slot reference only after this returns.
  voices_.push_back(Slot{system.AcquireVoice()});
  return voices_.size() - 1;
}

void AudioSource::Play() {
  auto system = system_.lock();
  if (!system || !clip_) return;
  // A one-shot still sounding on the Play() voice keeps it; Play() moves to a silent one.
  if (voices_[main_].oneShot && SlotPlaying(voices_[main_], *system)) main_ = IdleSlot(*system, main_);
  Slot& slot = voices_[main_];
  slot.scale = 1;
  slot.oneShot = false;
  system->backend_->Start(slot.voice, clip_, 0, loop_);
  ApplyGain(slot, *system);
}

bool AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  auto system = system_.lock();
  if (!system || !clip) return false;
  // Finished one-shots no longer count, so the limit frees up without any bookkeeping.
  if (PlayingOneShots() >= oneShotLimit_) return false;
  const bool mainBusy = SlotPlaying(voices_[main_], *system);
  // When the Play() voice is silent, voices_.size() is passed, an index no slot has, so that voice
  // may be chosen too.
  Slot& slot = voices_[IdleSlot(*system, mainBusy ? main_ : voices_.size())];
  slot.scale = std::max(volumeScale, 0.0f);
  slot.oneShot = true;
  system->backend_->Start(slot.voice, std::move(clip), 0, false);
  ApplyGain(slot, *system);
  return true;
}

int AudioSource::PlayingOneShots() const {
  auto system = system_.lock();
  if (!system) return 0;
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                        [&](const Slot& s) { return s.oneShot && SlotPlaying(s, *system); }));
}

void AudioSource::Stop() {
  if (auto system = system_.lock())
    for (const Slot& slot : voices_) system->backend_->Stop(slot.voice);
}

bool AudioSource::IsPlaying() const {
  auto system = system_.lock();
  return system && std::any_of(voices_.begin(), voices_.end(), [&](const Slot& s) { return SlotPlaying(s, *system); });
}

double AudioSource::Time() const {
  auto system = system_.lock();
  return system ? system->backend_->Position(Voice()) : 0;
}

void AudioSource::SetVolume(float volume) {
  // The volume multiplies one-shots as well, so every slot's gain is sent again, sounding or not.
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyGain();
}

void AudioSource::SetEnabled(bool enabled) {
  enabled_ = enabled;
  ApplyGain();
}

}  // namespace engine
