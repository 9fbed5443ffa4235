/*
 * Runs the two installers against real containers. The first test raises each feedback type on a
 * stepped clock with a null audio backend, then checks sounds, haptics, logs and the return of the
 * sources. The second checks that the default style reaches the style model.
 */
#include "screen/FeelInstaller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/random/ScriptedRandom.h"
#include "screen/ScreenTestSupport.h"
#include "screen/feedback/FeedbackService.h"
#include "screen/feedback/IFeedbackService.h"
#include "screen/feedback/VibrationService.h"
#include "screen/sound/SoundService.h"
#include "utilities/logging/ScopedLogRecording.h"

namespace BW::Screen {
namespace {

TEST(FeelInstaller, EveryFeedbackTypePlaysThroughTheShippedLibrariesAndTheNullMixer) {
  // Declared first so that it is destroyed last: the services in the container are given its loop.
  Testing::SteppedClock clock;
  auto backend = std::make_shared<engine::NullAudioBackend>();
  auto haptics = std::make_shared<sdk::haptics::HapticController>();
  auto project = std::make_shared<engine::Container>();
  project->Bind<Core::IPlayerPreferences>().FromInstance(
      std::static_pointer_cast<Core::IPlayerPreferences>(Testing::MemoryPlayerPreferences()));
  project->Bind<Core::ISystemInfo>().FromInstance(
      std::static_pointer_cast<Core::ISystemInfo>(std::make_shared<Testing::FakeSystemInfo>()));
  project->Bind<engine::IRandom>().FromInstance(
      std::static_pointer_cast<engine::IRandom>(std::make_shared<engine::ScriptedRandom>()));
  auto sink = std::make_shared<engine::CapturingLogSink>();
  // In place before the install, so engine log entries written while the libraries load are caught
  // too.
  engine::ScopedLogSink scoped(sink);
  // The last field, synthesiseInBackground, is left at false, so the clips are ready once the
  // container has started and the test need not wait for a worker.
  InstallFeelServices(*project, {engine::AudioSystem::Create(backend), haptics, &clock.loop, BW_ASSETS_DIR});
  project->Initialize();
  // All three are made when the container starts, in this order.
  EXPECT_EQ(project->Made(), (std::vector<std::string>{engine::TypeName<VibrationService>(), engine::TypeName<SoundService>(),
                                                       engine::TypeName<FeedbackService>()}));

  Utilities::ScopedLogRecording log;
  auto feedback = project->Resolve<IFeedbackService>();
  int starts = 0;
  for (FeedbackType type : Utilities::EnumMembers<FeedbackType>::Values) {
    feedback->Feedback(type);
    // Each type gets 2 x 0.05 = 0.1 s before the next one is raised.
    clock.Frames(2, 0.05);  // past every cooldown
  }
  for (const auto& voice : backend->Voices()) starts += voice.starts;
  // A lower bound on the sum over the voices; it does not show that each single type made a sound.
  EXPECT_GE(starts, 40);
  EXPECT_FALSE(haptics->History().empty());  // the desktop records what a phone would feel
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(sink->Entries().empty());
  // Another 40 x 0.05 = 2 s lets the last effects run out before audible voices are counted.
  clock.Frames(40, 0.05);
  EXPECT_EQ(backend->AudibleCount(), 0);
  auto sound = project->Resolve<SoundService>();
  // A source still lent out would be missing from the pool and make the left side smaller than the
  // backend's count.
  EXPECT_EQ(sound->PoolSize() + sound->Music().size(), backend->Voices().size());  // every effect source back
}

TEST(FeelInstaller, TheGameplayStyleStartsFromTheSettingsDefaultStyle) {
  auto scene = std::make_shared<engine::Container>();
  auto settings = std::make_shared<GameSettings>();
  // Must come before the install, which builds the model's starting settings from this value.
  settings->DefaultGameStyleSettings.WallType = WallMeshType::ExtraRounded;
  InstallGameStyle(*scene, settings);
  scene->Initialize();
  EXPECT_EQ(scene->Resolve<IGameStyleModel>()->WallType(), WallMeshType::ExtraRounded);
  // Both resolves must give the same object, or parts of the scene would each see their own style.
  EXPECT_EQ(scene->Resolve<IGameStyleModel>(), scene->Resolve<IGameStyleModel>());
}

}  // namespace
}  // namespace BW::Screen
