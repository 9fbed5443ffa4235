/*
 * Drives the service frame by frame on a stepped clock, with a null audio backend whose voices
 * record gain, starts and playing state. Fixture builds the service with in-memory preferences and
 * calls Start, so each test begins with one idle source. Tests then play, cancel or switch things,
 * advance whole frames and compare the pool, the playing sets and the voices. The last two tests
 * need no service: they read the shipped library file and a deliberately broken JSON text.
 */
#include "screen/sound/SoundService.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "screen/ScreenTestSupport.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Screen {
namespace {

// Frame step in seconds. The default sound fade of 0.15 s takes 3 frames and the default music
// fade of 1 s takes 20.
constexpr double kDt = 0.05;

std::shared_ptr<engine::AudioClip> ClipOfSeconds(const std::string& name, double seconds) {
  // Whole frames, rounded down; each frame holds one sample per channel, so the sample count is
  // multiplied by the channels.
  const auto frames = static_cast<std::size_t>(seconds * engine::kAudioSampleRate);
  return std::make_shared<engine::AudioClip>(name, std::vector<std::int16_t>(frames * engine::kAudioChannels, 1000));
}

Sound MakeSound(SoundId id, double seconds, bool loop = false) {
  Sound sound;
  sound.Id = id;
  sound.AudioClip = ClipOfSeconds(std::string(Utilities::EnumName(id)), seconds);
  sound.Loop = loop;
  return sound;
}

// The service is declared last, so it is destroyed first, while the clock's loop that it refers to
// still exists. The default initialisers have all run by the time the constructor body uses them.
struct Fixture {
  explicit Fixture(std::vector<Sound> sounds = {}, std::vector<std::shared_ptr<engine::AudioClip>> music = {}) {
    service = std::make_unique<SoundService>(audio, SoundLibrary(std::move(sounds), std::move(music)), preferences,
                                             clock.loop);
    service->Start();
  }
  void Frames(int count) { clock.Frames(count, kDt); }

  Testing::SteppedClock clock;
  std::shared_ptr<engine::NullAudioBackend> backend = std::make_shared<engine::NullAudioBackend>();
  std::shared_ptr<engine::AudioSystem> audio = engine::AudioSystem::Create(backend);
  std::shared_ptr<Core::PlayerPreferences> preferences = Testing::MemoryPlayerPreferences();
  std::unique_ptr<SoundService> service;
};

TEST(SoundService, OverlappingOneShotsGrowThePoolWhichKeepsItsSourcesOnceTheyEnd) {
  Fixture f({MakeSound(SoundId::CoinCollect, 0.2)});
  EXPECT_EQ(f.service->PoolSize(), 1u);
  f.service->PlaySoundById(SoundId::CoinCollect);
  f.service->PlaySoundById(SoundId::CoinCollect);
  EXPECT_EQ(f.service->PlayingCount(SoundId::CoinCollect), 2u);
  EXPECT_EQ(f.backend->AudibleCount(), 2);
  // The first play took the main source and the second had to create one.
  EXPECT_EQ(f.service->PoolSize(), 0u);
  f.Frames(3);
  EXPECT_EQ(f.service->PlayingCount(SoundId::CoinCollect), 2u);  // 0.15 s of a 0.2 s clip
  // The fourth frame brings the sum to 0.2 s, the clip's full length, and both sources go back.
  f.Frames(1);
  EXPECT_EQ(f.service->PlayingCount(SoundId::CoinCollect), 0u);
  EXPECT_EQ(f.service->PoolSize(), 2u);
  f.service->PlaySoundById(SoundId::CoinCollect);
  EXPECT_EQ(f.audio->VoiceCount(), 2);  // reused, not grown
}

TEST(SoundService, ACooldownDropsARepeatWithinItsDelayOnTheDeviceClock) {
  Sound tick = MakeSound(SoundId::RewardMultiplierTick, 0.02);
  tick.WithCooldown = true;
  tick.CooldownDelay = 0.1;
  Fixture f({tick});
  f.service->PlaySoundById(SoundId::RewardMultiplierTick);
  f.Frames(1);  // 50 ms later
  f.service->PlaySoundById(SoundId::RewardMultiplierTick);
  f.Frames(1);  // 100 ms after the first
  f.service->PlaySoundById(SoundId::RewardMultiplierTick);
  int starts = 0;
  for (const auto& voice : f.backend->Voices()) starts += voice.starts;
  // The play at 0 starts, the one at 50 ms is dropped, and the one at 100 ms starts because the
  // delay still counts from the first.
  EXPECT_EQ(starts, 2);
}

TEST(SoundService, ACancelledSoundFadesOverItsFadeTimeThenReturnsAndALateCancelChangesNothing) {
  Fixture f({MakeSound(SoundId::V2BallMove, 1.0), MakeSound(SoundId::TileGlue, 0.1)});
  engine::CancellationTokenSource move;
  f.service->PlaySoundById(SoundId::V2BallMove, move.Token());
  f.Frames(2);
  move.Cancel();
  // This frame notices the cancel, starts the fade and already moves it by 0.05 s. The third frame
  // after the cancel therefore completes it and returns the source.
  f.Frames(1);
  const float early = f.backend->Voices()[0].gain;
  f.Frames(1);
  const float later = f.backend->Voices()[0].gain;
  EXPECT_LT(early, 1.0f);
  EXPECT_LT(later, early);
  EXPECT_GT(later, 0.0f);
  EXPECT_EQ(f.service->PlayingCount(SoundId::V2BallMove), 1u);  // 0.10 s into a 0.15 s fade
  f.Frames(1);
  EXPECT_EQ(f.service->PlayingCount(SoundId::V2BallMove), 0u);
  EXPECT_EQ(f.service->PoolSize(), 1u);
  EXPECT_FALSE(f.backend->Voices()[0].playing);

  engine::CancellationTokenSource glue;
  f.service->PlaySoundById(SoundId::TileGlue, glue.Token());
  // Two frames end the 0.1 s clip, and its record lets go of the token on return, so the cancel
  // below finds nothing to fade.
  f.Frames(2);
  EXPECT_EQ(f.service->PoolSize(), 1u);
  glue.Cancel();
  f.Frames(1);
  EXPECT_EQ(f.service->PoolSize(), 1u);
  // One start for each of the two sounds, both on the same reused voice.
  EXPECT_EQ(f.backend->Voices()[0].starts, 2);
}

TEST(SoundService, ALoopWithoutATokenKeepsItsSourceAndStopAllSilencesIt) {
  Fixture f({MakeSound(SoundId::V2BallMove, 0.1, true)});
  f.service->PlaySoundById(SoundId::V2BallMove);
  // 2 s, twenty times the clip's length: a loop isn't ended by time.
  f.Frames(40);
  EXPECT_EQ(f.service->PlayingCount(SoundId::V2BallMove), 1u);
  EXPECT_TRUE(f.backend->Voices()[0].playing);
  f.service->StopAllSoundById(SoundId::V2BallMove);
  EXPECT_EQ(f.backend->AudibleCount(), 0);
  f.Frames(40);
  // The source is silent but its record stays in the playing set, since only a cancelled token
  // brings a loop back and this one has none.
  EXPECT_EQ(f.service->PoolSize(), 0u);
}

TEST(SoundService, SwitchingSoundOffSilencesPlayingSoundsAndBlocksNewOnes) {
  Fixture f({MakeSound(SoundId::GiftOpen, 1.0)});
  f.service->PlaySoundById(SoundId::GiftOpen);
  f.service->SetSoundEnabled(false);
  EXPECT_FALSE(f.preferences->IsSoundEnabled());
  EXPECT_EQ(f.backend->AudibleCount(), 0);
  // Switched off means silenced, not stopped, so the voice still runs.
  EXPECT_TRUE(f.backend->Voices()[0].playing);
  f.service->PlaySoundById(SoundId::GiftOpen);
  // The refused play isn't queued for later.
  EXPECT_EQ(f.service->PlayingCount(SoundId::GiftOpen), 1u);
  f.service->SetSoundEnabled(true);
  f.service->PlaySoundById(SoundId::GiftOpen);
  // The first sound is heard again beside the new one; no frame has passed, so it hasn't ended.
  EXPECT_EQ(f.backend->AudibleCount(), 2);
}

TEST(SoundService, AnUnknownIdAndAMissingClipAreNamed) {
  Sound silent;
  silent.Id = SoundId::SafeOpen;
  Fixture f({silent});
  // Recording begins after Start, so the count covers just the two plays below.
  Utilities::ScopedLogRecording log;
  f.service->PlaySoundById(SoundId::KeyCollect);
  f.service->PlaySoundById(SoundId::SafeOpen);
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0].message, "Sound with id KeyCollect not found");
  EXPECT_EQ(log.Lines()[1].message, "SafeOpen. AudioClip is null");
  EXPECT_EQ(f.backend->AudibleCount(), 0);
}

TEST(SoundService, MusicStartsOnlyWhenOnAndFadesInOverItsFadeDuration) {
  Fixture f({}, {ClipOfSeconds("a", 2), ClipOfSeconds("b", 2)});
  f.service->SetMusicEnabled(false);
  f.service->PlayBackgroundMusic();
  f.Frames(1);
  EXPECT_EQ(f.backend->AudibleCount(), 0);
  // Starts both tracks without another PlayBackgroundMusic call, as the earlier one returned while
  // music was off.
  f.service->SetMusicEnabled(true);
  for (const auto& track : f.service->Music()) EXPECT_TRUE(track->Source()->IsPlaying());
  // 0.5 s into the 1 s fade. InSine is slow at first, about 0.29 at the halfway point, so the test
  // checks bounds instead of a value of one half.
  f.Frames(10);
  const float half = f.service->Music()[0]->Source()->Volume();
  EXPECT_GT(half, 0.0f);
  EXPECT_LT(half, 1.0f);
  f.Frames(10);
  for (const auto& track : f.service->Music()) EXPECT_FLOAT_EQ(track->Source()->Volume(), 1.0f);
  f.service->StopBackgroundMusic();
  // Twenty frames finish the 1 s fade, whose completion stops the sources.
  f.Frames(20);
  for (const auto& track : f.service->Music()) EXPECT_FALSE(track->Source()->IsPlaying());
}

TEST(SoundLibrary, TheShippedLibraryHasAShortClipForEveryIdAndALoopingTrack) {
  Utilities::ScopedLogRecording log;
  // Loaded without a frame loop, so the clips are made at once and their lengths can be checked
  // straight away.
  SoundLibrary library = SoundLibrary::Load(Testing::Shipped(FeelAssets::SoundLibrary));
  library.Init();
  // Walks the enum, not the file, so a new SoundId without a library entry fails here.
  for (SoundId id : Utilities::EnumMembers<SoundId>::Values) {
    if (id == SoundId::None) continue;
    SCOPED_TRACE(std::string(Utilities::EnumName(id)));
    auto it = library.SfxSounds().find(id);
    ASSERT_NE(it, library.SfxSounds().end());
    ASSERT_TRUE(it->second.AudioClip);
    EXPECT_GT(it->second.AudioClip->Length(), 0.01);
    EXPECT_LT(it->second.AudioClip->Length(), 1.5);
  }
  ASSERT_EQ(library.BackgroundMusic().size(), 1u);
  EXPECT_GT(library.BackgroundMusic()[0]->Length(), 4.0);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(SoundLibrary, ABrokenEntryIsNamedByFileAndFieldAndTheRestIsKept) {
  auto sink = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(sink);
  // Each faulty entry has one fault: an unknown wave, an unknown id (16), an unknown clip name and
  // an unknown ease. Only the first sound is whole, and it must survive the others.
  const auto json = nlohmann::json::parse(R"({
    "clips": {"tap": {"tones": [{"wave": "sine", "startHz": 900, "duration": 0.05}]},
              "odd": {"tones": [{"wave": "kazoo", "duration": 0.05}]}},
    "sounds": [{"SoundId": 14, "Clip": "tap"}, {"SoundId": 16, "Clip": "tap"}, {"SoundId": 15, "Clip": "nope"}],
    "additionalSettings": {"SoundFadeEase": "Wobbly"}})");
  SoundLibrary library = SoundLibrary::FromJson(json, "sound_library.json");
  EXPECT_TRUE(sink->Contains("sound_library.json: field 'sounds[1].SoundId' names no sound: 16"));
  EXPECT_TRUE(sink->Contains("sound_library.json: field 'sounds[2].Clip' names no clip"));
  EXPECT_TRUE(sink->Contains("field 'clips.odd.tones[0].wave' must be sine"));
  EXPECT_TRUE(sink->Contains("field 'additionalSettings.SoundFadeEase' names no ease"));
  library.Init();
  ASSERT_TRUE(library.SfxSounds().count(SoundId::V2UITap));
  EXPECT_TRUE(library.SfxSounds().at(SoundId::V2UITap).AudioClip);
  // An unreadable ease leaves the default in place.
  EXPECT_EQ(library.AdditionalSettings().SoundFadeEase, engine::Ease::InSine);
}

}  // namespace
}  // namespace BW::Screen
