/*
 * Fills one container with the feedback, vibration and sound services and another with the style
 * objects. The feedback library is loaded during the install call, while the haptics and sound
 * libraries are read inside factories that run when the container makes the services.
 * FeedbackService sits on top, as its factory resolves the other two services and the feedback
 * library.
 */
#include "screen/FeelInstaller.h"

#include "core/IPlayerPreferences.h"
#include "core/ISystemInfo.h"
#include "engine/random/IRandom.h"
#include "screen/FeelAssets.h"
#include "screen/feedback/FeedbackService.h"
#include "screen/feedback/VibrationService.h"
#include "screen/sound/SoundService.h"

namespace BW::Screen {

void InstallFeelServices(engine::Container& project, const FeelPlatform& platform) {
  auto library = std::make_shared<FeedbackLibrary>(FeedbackLibrary::Load(platform.assets / FeelAssets::FeedbackLibrary));
  project.Bind<FeedbackLibrary>().FromInstance(library);
  project.Bind<VibrationService>()
      .As<IVibrationService>()
      .FromFactory([platform](engine::Container& c) {
        // The factory runs after the install has returned, so it holds its own copy of the
        // platform. The loop in that copy is still a plain pointer, dereferenced here: it must be
        // set before the install and still exist now.
        return std::make_shared<VibrationService>(c.Resolve<Core::IPlayerPreferences>(), c.Resolve<Core::ISystemInfo>(),
                                                  HapticsLibrary::Load(platform.assets / FeelAssets::HapticsLibrary),
                                                  platform.haptics, *platform.loop);
      })
      .NonLazy();
  project.Bind<SoundService>()
      .AsSelf()
      .As<ISoundService>()
      .FromFactory([platform](engine::Container& c) {
        auto sound = std::make_shared<SoundService>(
            platform.audio,
            SoundLibrary::Load(platform.assets / FeelAssets::SoundLibrary, platform.synthesiseInBackground ? platform.loop : nullptr),
            c.Resolve<Core::IPlayerPreferences>(), *platform.loop);
        // Started before it is handed over, so whoever resolves ISoundService gets a service that
        // is already running.
        sound->Start();
        return sound;
      })
      .NonLazy();
  project.Bind<FeedbackService>()
      .As<IFeedbackService>()
      .FromFactory([platform](engine::Container& c) {
        return std::make_shared<FeedbackService>(c.Resolve<ISoundService>(), c.Resolve<IVibrationService>(),
                                                 c.Resolve<FeedbackLibrary>(), platform.haptics,
                                                 c.Resolve<engine::IRandom>());
      })
      .NonLazy();
}

void InstallGameStyle(engine::Container& scene, std::shared_ptr<GameSettings> settings) {
  scene.Bind<GameSettings>().FromInstance(settings);
  // A separate object is built from the defaults at install time, so settings must not be null and
  // must hold its final default style by now.
  scene.Bind<GameStyleModel::InitSettings>().FromInstance(
      std::make_shared<GameStyleModel::InitSettings>(settings->DefaultGameStyleSettings));
  scene.Bind<GameStyleModel>().As<IGameStyleModel>().FromFactory([](engine::Container& c) {
    return std::make_shared<GameStyleModel>(*c.Resolve<GameStyleModel::InitSettings>());
  });
}

}  // namespace BW::Screen
