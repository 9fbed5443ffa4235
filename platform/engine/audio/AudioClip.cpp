/*
 * Gives each clip a process-wide id and trims its samples to whole stereo frames, whether they
 * come at construction or later through Fill.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>

namespace engine {

namespace {
std::uint64_t NextClipId() {
  // Atomic, so clips made on different threads still get different ids; the first is 1.
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> interleaved)
    : name_(std::move(name)), id_(NextClipId()), samples_(std::move(interleaved)) {
  if (samples_.size() % kAudioChannels != 0) samples_.pop_back();
}

AudioClip::AudioClip(std::string name) : name_(std::move(name)), id_(NextClipId()), waiting_(true) {}

void AudioClip::Fill(std::vector<std::int16_t> interleaved) {
  if (!waiting_) return;
  waiting_ = false;
  samples_ = std::move(interleaved);
  if (samples_.size() % kAudioChannels != 0) samples_.pop_back();
}

}  // namespace engine
