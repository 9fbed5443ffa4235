#include "engine/audio/AudioSystem.h"

#include <algorithm>

namespace engine {

std::shared_ptr<AudioSystem> AudioSystem::Create(std::shared_ptr<IAudioBackend> backend) {
  return std::shared_ptr<AudioSystem>(new AudioSystem(std::move(backend)));
}

std::shared_ptr<AudioSource> AudioSystem::CreateSource() {
  int voice;
  if (!freeVoices_.empty()) {
    // Lowest free voice first, so the pool is reused in a stable order.
    auto lowest = std::min_element(freeVoices_.begin(), freeVoices_.end());
    voice = *lowest;
    freeVoices_.erase(lowest);
  } else {
    voice = voiceCount_++;
    backend_->EnsureVoices(voiceCount_);
  }
  auto source = std::shared_ptr<AudioSource>(new AudioSource(weak_from_this(), voice));
  sources_.push_back(source.get());
  return source;
}

void AudioSystem::ReleaseVoice(int voice) {
  backend_->Stop(voice);
  freeVoices_.push_back(voice);
}

void AudioSystem::SetGlobalVolume(float volume) {
  globalVolume_ = std::clamp(volume, 0.0f, 1.0f);
  for (auto* source : sources_) source->ApplyGain();
}

AudioSource::~AudioSource() {
  if (auto system = system_.lock()) {
    std::erase(system->sources_, this);
    system->ReleaseVoice(voice_);
  }
}

void AudioSource::ApplyGain() {
  if (auto system = system_.lock())
    system->backend_->SetGain(voice_, enabled_ ? std::clamp(volume_ * oneShotScale_, 0.0f, 1.0f) * system->globalVolume_ : 0.0f);
}

void AudioSource::Play() {
  auto system = system_.lock();
  if (!system || !clip_) return;
  oneShotScale_ = 1;
  system->backend_->Start(voice_, clip_, 0, loop_);
  ApplyGain();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  auto system = system_.lock();
  if (!system || !clip) return;
  oneShotScale_ = std::max(volumeScale, 0.0f);
  system->backend_->Start(voice_, std::move(clip), 0, false);
  ApplyGain();
}

void AudioSource::Stop() {
  if (auto system = system_.lock()) system->backend_->Stop(voice_);
}

bool AudioSource::IsPlaying() const {
  auto system = system_.lock();
  return system && system->backend_->IsPlaying(voice_);
}

double AudioSource::Time() const {
  auto system = system_.lock();
  return system ? system->backend_->Position(voice_) : 0;
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyGain();
}

void AudioSource::SetEnabled(bool enabled) {
  enabled_ = enabled;
  ApplyGain();
}

}  // namespace engine
