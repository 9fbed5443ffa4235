/*
 * Drives a sound library, a service and a silent backend through the two stages of background
 * synthesis: samples made but still queued, then handed over by one frame of the stepped clock.
 * Four small recipes cover notes, a tone, an unknown wave and an empty recipe. The log is
 * captured, so the moment a problem is reported can be checked as well as its text.
 */
#include "screen/sound/SoundSynthesis.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "screen/ScreenTestSupport.h"
#include "screen/sound/SoundLibrary.h"
#include "screen/sound/SoundService.h"

namespace BW::Screen {
namespace {

TEST(SoundSynthesis, ClipsMadeOnTheWorkerArriveAtTheNextDrainAndWhatWasAskedForMeanwhilePlaysThen) {
  auto sink = std::make_shared<engine::CapturingLogSink>();
  engine::ScopedLogSink scoped(sink);
  const auto json = nlohmann::json::parse(R"({
    "clips": {"chime": {"voices": [{"notes": [72, 76, 79], "step": 0.05, "duration": 0.1}]},
              "pad": {"tones": [{"wave": "triangle", "startHz": 110, "duration": 2}]},
              "odd": {"tones": [{"wave": "kazoo", "duration": 0.05}]},
              "silent": {}},
    "sounds": [{"SoundId": 13, "Clip": "chime"}, {"SoundId": 14, "Clip": "silent"}],
    "backgroundMusic": ["pad"]})");
  Testing::SteppedClock clock;
  auto backend = std::make_shared<engine::NullAudioBackend>();
  SoundLibrary library = SoundLibrary::FromJson(json, "sound_library.json", &clock.loop);
  SoundService service(engine::AudioSystem::Create(backend), library, Testing::MemoryPlayerPreferences(), clock.loop);
  service.Start();
  ASSERT_TRUE(library.Synthesis());
  // Waiting here makes the in-between state certain: every closure is queued, and none has run
  // because the clock has not stepped.
  library.Synthesis()->Join();

  // Made, not yet handed over: nothing sounds, nothing is reported, and what is asked for waits.
  const auto chime = library.Clip("chime");
  ASSERT_TRUE(chime);
  EXPECT_FALSE(chime->Filled());
  service.PlaySoundById(SoundId::AppStart);
  service.PlayBackgroundMusic();
  EXPECT_EQ(backend->AudibleCount(), 0);
  EXPECT_FALSE(library.Synthesis()->Finished());
  EXPECT_FALSE(sink->Contains("clips.odd"));

  // One frame drains the queue, which fills the clips and starts what was waiting.
  clock.Frames(1, 1.0 / 60);
  EXPECT_TRUE(library.Synthesis()->Finished());
  EXPECT_EQ(service.PlayingCount(SoundId::AppStart), 1u);
  ASSERT_EQ(service.Music().size(), 1u);
  EXPECT_TRUE(service.Music()[0]->Source()->IsPlaying());
  // Two sources: the chime asked for by id and the pad as music.
  EXPECT_EQ(backend->AudibleCount(), 2);
  EXPECT_TRUE(sink->Contains("sound_library.json: field 'clips.odd.tones[0].wave' must be sine"));
  EXPECT_TRUE(sink->Contains("sound_library.json: field 'clips.silent.tones' the recipe makes no sound"));
  // The same samples as when the library makes them at once.
  EXPECT_EQ(chime->Samples(), SoundLibrary::FromJson(json, "sound_library.json").Clip("chime")->Samples());
  // A soundless clip still counts towards Finished(), but has no frames.
  EXPECT_EQ(library.Clip("silent")->Frames(), 0u);
}

}  // namespace
}  // namespace BW::Screen
