/*
 * Checks voice pooling, gain and one-shot overlap against a headless backend whose clock moves
 * only through Update, so timings are exact and no sound device is needed. A second group checks
 * that synthesised clips have the right length, are audible and come out the same each time.
 */
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/ClipSynth.h"
#include "engine/audio/NullAudioBackend.h"

namespace engine {
namespace {

class AudioSystemTest : public ::testing::Test {
 protected:
  std::shared_ptr<NullAudioBackend> backend = std::make_shared<NullAudioBackend>();
  std::shared_ptr<AudioSystem> audio = AudioSystem::Create(backend);
  // Half a second long with no attack or release; the timings below count on that length.
  std::shared_ptr<AudioClip> clip = ClipSynth::Tone("beep", {Waveform::Sine, 440, 440, 0.5f, 0, 0, 0.5f, 0});
};

TEST_F(AudioSystemTest, SourcesTakeVoicesFromThePoolAndGiveThemBack) {
  auto a = audio->CreateSource();
  auto b = audio->CreateSource();
  EXPECT_NE(a->Voice(), b->Voice());
  EXPECT_EQ(audio->VoiceCount(), 2);
  // The source's only voice is silent, so the one-shot uses it and nothing more is borrowed; one
  // voice is therefore freed below.
  a->PlayOneShot(clip);
  const int voiceA = a->Voice();
  a.reset();  // a dropped source stops and frees its voice
  EXPECT_FALSE(backend->IsPlaying(voiceA));
  EXPECT_EQ(audio->FreeVoiceCount(), 1);
  auto c = audio->CreateSource();
  EXPECT_EQ(c->Voice(), voiceA);
  EXPECT_EQ(audio->VoiceCount(), 2);
}

TEST_F(AudioSystemTest, OneShotsEndAfterTheClipAndLoopsUntilStopped) {
  auto once = audio->CreateSource();
  auto looped = audio->CreateSource();
  looped->SetClip(clip);
  looped->SetLoop(true);
  once->PlayOneShot(clip);
  looped->Play();
  for (int i = 0; i < 29; ++i) audio->Update(1.0 / 60);  // 0.483 s
  EXPECT_TRUE(once->IsPlaying());
  audio->Update(1.0 / 60);  // 0.5 s
  EXPECT_FALSE(once->IsPlaying());
  for (int i = 0; i < 120; ++i) audio->Update(1.0 / 60);
  EXPECT_TRUE(looped->IsPlaying());
  // After 150 updates, 2.5 s have passed, five times the clip's length, so the position must have
  // wrapped.
  EXPECT_LT(looped->Time(), clip->Length());
  looped->Stop();
  EXPECT_FALSE(looped->IsPlaying());
}

TEST_F(AudioSystemTest, GainIsVolumeTimesGlobalAndZeroWhileDisabled) {
  auto music = audio->CreateSource();
  auto sfx = audio->CreateSource();
  music->SetClip(clip);
  music->SetLoop(true);
  music->SetVolume(0.5f);
  music->Play();
  sfx->PlayOneShot(clip, 0.8f);
  // Reads the Play() voice. That works for sfx too, because its one-shot found this voice silent
  // and took it.
  const auto gain = [&](const std::shared_ptr<AudioSource>& s) { return backend->Voices()[static_cast<std::size_t>(s->Voice())].gain; };
  EXPECT_FLOAT_EQ(gain(music), 0.5f);
  EXPECT_FLOAT_EQ(gain(sfx), 0.8f);
  audio->SetGlobalVolume(0.5f);
  EXPECT_FLOAT_EQ(gain(music), 0.25f);
  EXPECT_FLOAT_EQ(gain(sfx), 0.4f);
  music->SetEnabled(false);
  EXPECT_FLOAT_EQ(gain(music), 0);
  EXPECT_TRUE(music->IsPlaying());  // silenced, not stopped
  music->SetEnabled(true);
  EXPECT_FLOAT_EQ(gain(music), 0.25f);
  audio->SetGlobalVolume(3);
  EXPECT_FLOAT_EQ(audio->GlobalVolume(), 1);
}

TEST_F(AudioSystemTest, OneShotsSoundOverEachOtherAndOverPlayUpToTheLimit) {
  auto source = audio->CreateSource();
  auto music = ClipSynth::Tone("pad", {Waveform::Sine, 220, 220, 2.0f, 0, 0, 0.5f, 0});
  source->SetClip(music);
  source->SetLoop(true);
  source->SetOneShotLimit(3);
  source->SetVolume(0.5f);
  source->Play();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(source->PlayOneShot(clip, 0.8f), i < 3) << "one-shot " << i;
    // Attempts fall at 0, 0.1, 0.2, 0.3 and 0.4 s. The first one-shot lasts until 0.5 s, so none
    // has ended when the last two are refused.
    if (i < 4) audio->Update(0.1);
  }
  // Started 0.1 s apart: the first three overlap, the rest were dropped, the music goes on.
  EXPECT_EQ(source->PlayingOneShots(), 3);
  EXPECT_EQ(backend->AudibleCount(), 4);
  EXPECT_EQ(source->VoiceCount(), 4);
  EXPECT_TRUE(backend->Voices()[static_cast<std::size_t>(source->Voice())].loop);
  source->SetEnabled(false);
  EXPECT_EQ(backend->AudibleCount(), 0);
  source->SetEnabled(true);
  audio->SetGlobalVolume(0.5f);
  int quarter = 0;  // music: 0.5 x 0.5; one-shots: 0.5 x 0.8 x 0.5
  for (const auto& v : backend->Voices()) quarter += v.playing && (std::abs(v.gain - 0.2f) < 1e-6f || std::abs(v.gain - 0.25f) < 1e-6f);
  EXPECT_EQ(quarter, 4);
  // Now at 0.55 s: the first one-shot ended at 0.5 s, while the second runs until 0.6 s.
  audio->Update(0.15);  // the first one-shot has ended; its voice takes the next
  EXPECT_EQ(source->PlayingOneShots(), 2);
  EXPECT_TRUE(source->PlayOneShot(clip));
  // Still four, since the finished one-shot's voice was reused instead of another being borrowed.
  EXPECT_EQ(source->VoiceCount(), 4);
  // Play() while a one-shot sounds on its voice moves to a silent one instead of cutting it off.
  auto tap = audio->CreateSource();
  tap->PlayOneShot(clip);
  // The one-shot sits on the Play() voice here, which forces the move that Play() makes below.
  const int first = tap->Voice();
  tap->SetClip(music);
  tap->Play();
  EXPECT_NE(tap->Voice(), first);
  EXPECT_TRUE(backend->IsPlaying(first));
  tap->Stop();
  EXPECT_FALSE(tap->IsPlaying());
  const int free = audio->FreeVoiceCount();
  source.reset();
  // The source returns the looping voice and its three one-shot voices; tap still holds its own.
  EXPECT_EQ(audio->FreeVoiceCount(), free + 4);
}

TEST(ClipSynth, ClipsHaveTheirLengthStayInRangeAndAreReproducible) {
  const auto a = ClipSynth::DefaultSet();
  const auto b = ClipSynth::DefaultSet();
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_GT(a[i]->Length(), 0.03) << a[i]->Name();
    EXPECT_EQ(a[i]->Samples(), b[i]->Samples()) << a[i]->Name();
    int peak = 0;
    // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
    for (auto s : a[i]->Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 1000) << a[i]->Name();  // audible
  }
  const auto tone = ClipSynth::Tone("t", {Waveform::Square, 100, 100, 0.25f, 0, 0, 1, 0});
  EXPECT_EQ(tone->Frames(), static_cast<std::size_t>(0.25 * kAudioSampleRate));
  // The loop pad must start and end near silence or looping clicks.
  const auto& pad = a.back();
  EXPECT_EQ(pad->Name(), "loop_pad");
  // The samples are interleaved, so size - 2 is the left sample of the last frame, matching
  // front(). The pad starts at 0 and ends one frame short of a full cycle, at roughly -231, well
  // within 600.
  EXPECT_LT(std::abs(pad->Samples().front() - pad->Samples()[pad->Samples().size() - 2]), 600);
}

}  // namespace
}  // namespace engine
