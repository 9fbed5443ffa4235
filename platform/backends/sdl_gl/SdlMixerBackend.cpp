/*
 * Plays engine voices on SDL_mixer channels, voice n being channel n. Open checks the device
 * format, because ChunkFor hands the clips' samples over unconverted; Start then plays a chunk and
 * notes the clip and the time, from which Position is worked out. The range check against
 * channels_ guards the voice calls, and since Close sets it to 0 they do nothing afterwards.
 */
#include "backends/sdl_gl/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<SdlMixerBackend> SdlMixerBackend::Open() {
  // Our clips are raw 44.1 kHz stereo handed to the mixer as they are, so the output format must not
  // change under them (a mono or 48 kHz device would play them at the wrong pitch): SDL converts.
  if (Mix_OpenAudioDevice(kAudioSampleRate, AUDIO_S16SYS, kAudioChannels, kMixerBufferFrames, nullptr, 0) != 0) {
    LogWarning(std::string("Audio: no sound device (") + Mix_GetError() + "); the game runs silent");
    return nullptr;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // Mix_QuerySpec returns 0 when no device is open. A format other than the one asked for is
  // refused, as nothing later converts the samples.
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency != kAudioSampleRate || format != AUDIO_S16SYS ||
      channels != kAudioChannels) {
    LogWarning("Audio: the sound device did not take 44100 Hz 16-bit stereo; the game runs silent");
    Mix_CloseAudio();
    return nullptr;
  }
  auto backend = std::shared_ptr<SdlMixerBackend>(new SdlMixerBackend());
  // Sized from the count SDL_mixer returns, so an index below channels_ is valid for both the
  // channel and voices_.
  backend->channels_ = Mix_AllocateChannels(16);
  backend->voices_.resize(static_cast<std::size_t>(backend->channels_));
  return backend;
}

SdlMixerBackend::~SdlMixerBackend() { Close(); }

void SdlMixerBackend::Close() {
  if (closed_) return;
  closed_ = true;
  // Channels must stop before their chunks are freed, and the chunks go before the device closes.
  // Clearing the map then drops the clip references that kept the samples alive.
  Mix_HaltChannel(-1);
  for (auto& [id, c] : chunks_) Mix_FreeChunk(c.chunk);
  chunks_.clear();
  Mix_CloseAudio();
  channels_ = 0;  // every voice is out of range from now on
  voices_.clear();
}

void SdlMixerBackend::EnsureVoices(int count) {
  if (closed_ || count <= channels_) return;
  // At least doubles, so that growing voice by voice seldom reallocates: from 16, asking for 17
  // gives 32, while asking for 40 gives 40.
  int wanted = std::max(count, channels_ * 2);
  channels_ = Mix_AllocateChannels(wanted);
  voices_.resize(static_cast<std::size_t>(channels_));
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
  // Chunks are shared by clip id, so several voices can play one. If wrapping fails the entry
  // keeps a null chunk and the next Start tries again.
  auto& entry = chunks_[clip->Id()];
  if (!entry.chunk) {
    // QuickLoad_RAW borrows the samples: the entry keeps the clip alive for as long as the chunk.
    auto* bytes = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip->Samples().data()));
    entry.chunk = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(clip->Samples().size() * sizeof(std::int16_t)));
    entry.clip = clip;
  }
  return entry.chunk;
}

void SdlMixerBackend::Start(int voice, std::shared_ptr<const AudioClip> clip, float gain, bool loop) {
  if (voice < 0 || voice >= channels_ || !clip || clip->Frames() == 0) return;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return;
  // Set before playing so the first samples already have the right gain; 0.5 of MIX_MAX_VOLUME
  // (128) is 64.
  Mix_Volume(voice, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(voice, chunk, loop ? -1 : 0) < 0) {
    LogWarning(std::string("Audio: cannot play ") + clip->Name() + ": " + Mix_GetError());
    return;
  }
  auto& v = voices_[static_cast<std::size_t>(voice)];
  v.clip = std::move(clip);
  v.startedMs = SDL_GetTicks64();
  v.loop = loop;
}

void SdlMixerBackend::Stop(int voice) {
  if (voice >= 0 && voice < channels_) Mix_HaltChannel(voice);
}

void SdlMixerBackend::SetGain(int voice, float gain) {
  if (voice >= 0 && voice < channels_) Mix_Volume(voice, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlMixerBackend::IsPlaying(int voice) const { return voice >= 0 && voice < channels_ && Mix_Playing(voice) != 0; }

double SdlMixerBackend::Position(int voice) const {
  if (!IsPlaying(voice)) return 0;
  const auto& v = voices_[static_cast<std::size_t>(voice)];
  if (!v.clip) return 0;
  // Measured by the clock, not by samples played. At 2.5 s a looping 1 s clip reports 0.5, and one
  // that does not loop is capped at 1.
  const double elapsed = static_cast<double>(SDL_GetTicks64() - v.startedMs) / 1000.0;
  return v.loop ? std::fmod(elapsed, v.clip->Length()) : std::min(elapsed, v.clip->Length());
}

}  // namespace engine
