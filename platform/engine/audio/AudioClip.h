#pragma once
// A sound held in memory as 16-bit stereo at 44.1 kHz, the one format the mixer is opened with, so
// playing a clip never converts. Clips are made by ClipSynth at start-up; we ship no recordings.
// A clip may be made before its samples (they are synthesised off the main thread): until Fill it
// has no frames, and the mixers play nothing for it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

inline constexpr int kAudioSampleRate = 44100;
inline constexpr int kAudioChannels = 2;

class AudioClip {
 public:
  // Interleaved left/right samples; an odd count loses its last sample.
  AudioClip(std::string name, std::vector<std::int16_t> interleaved);
  // A clip whose samples come later, through Fill.
  explicit AudioClip(std::string name);

  // Main thread only, once, on a clip made without samples; any other call is ignored.
  void Fill(std::vector<std::int16_t> interleaved);
  // False only for a clip still waiting for its samples.
  bool Filled() const { return !waiting_; }

  const std::string& Name() const { return name_; }
  std::uint64_t Id() const { return id_; }
  const std::vector<std::int16_t>& Samples() const { return samples_; }
  std::size_t Frames() const { return samples_.size() / kAudioChannels; }
  // Length in seconds.
  double Length() const { return static_cast<double>(Frames()) / kAudioSampleRate; }

 private:
  std::string name_;
  std::uint64_t id_;
  std::vector<std::int16_t> samples_;
  bool waiting_ = false;
};

}  // namespace engine
