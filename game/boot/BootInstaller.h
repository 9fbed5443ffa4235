#pragma once
// The boot's bindings for the project container, and its templates. The composition root binds
// the services of the other areas first (ISaveService, ISystemInfo, IUserProgressService,
// IFeedbackService, IRemoteConfigService, IAnalyticsService and, when built, the ads controller,
// the ad SDK, the attribution service, the user properties, the event tracker and the service
// menu); whatever of the last six is not bound gets its null object here.

#include <memory>

#include "boot/IBootPlatform.h"
#include "engine/app/UrlRegistry.h"
#include "engine/di/Container.h"
#include "engine/prefs/IPreferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "sdk/consent/ConsentPlatform.h"

namespace BW::Boot {

struct BootInstallOptions {
  std::shared_ptr<IBootPlatform> platform;
  // The app's loader; it must outlive the container.
  engine::SceneLoader* scenes = nullptr;
  engine::UrlRegistry* urls = nullptr;
  // A node of the persistent scene, under which the splash and the boot's popups are made; that
  // scene must inject from the project container.
  engine::Node* overlayRoot = nullptr;
  // Where the consent platform keeps the player's answer.
  std::shared_ptr<engine::IPreferences> store;
  sdk::consent::LocalConsentPlatform::Options consent;
};

// Binds the state machine (eager, initialised), the splash (eager), the Firebase service, the
// privacy controller and its stand-ins, the ads configuration, the boot A/B tests and the engine
// objects the states use.
void InstallBoot(engine::Container& container, const BootInstallOptions& options);

// "Boot/BootStrap", "Boot/SplashOverlay", "Privacy/TermsOfUsePopup" and "Privacy/ConsentFormPopup".
void RegisterBootTemplates(engine::TemplateRegistry& templates);

// The boot scene's content: the BootStrap (from its template, so the scene's injector hands it the
// state machine), which enters the boot state when the scene starts. For SceneLoader::Register.
void BuildBootScene(engine::Scene& scene);

}  // namespace BW::Boot
