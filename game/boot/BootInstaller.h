#pragma once
// The boot's bindings for the project container, and its templates.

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

// The boot's groups, for a composition root that places them among its own bindings in the project
// container's order: the state machine with the engine objects its states drive; the Firebase
// service with its crash-reporter stand-ins; the privacy controller, the legal documents and the
// consent and tracking stand-ins; the splash; the boot A/B tests. A stand-in already bound (by a
// test, or the root) is kept.
//
// GameStatesFactory (eager) and GameStateMachine (eager, initialised), after IBootPlatform, the
// scene loader and the URL registry.
void BindStateMachine(engine::Container& container, const BootInstallOptions& options);
void BindFirebase(engine::Container& container);
// PrivacyController and LegalDocuments, after the popup layer and the consent and tracking stand-ins.
void BindPrivacy(engine::Container& container, const BootInstallOptions& options);
// SplashScreenController as ISplashScreenController, eager, under the overlay root.
void BindSplashScreen(engine::Container& container, const BootInstallOptions& options);
// BootAbTests as IBootAbTests, after their settings.
void BindBootAbTests(engine::Container& container);

// All of the boot's bindings in one go, with null objects for what the boot calls of areas the
// container does not hold (the service menu, the ads controller and SDK, attribution, user
// properties, the event tracker) and default ads settings; for the boot's own checks.
void InstallBoot(engine::Container& container, const BootInstallOptions& options);

// "Boot/BootStrap", "Boot/SplashOverlay", "Privacy/TermsOfUsePopup" and "Privacy/ConsentFormPopup".
void RegisterBootTemplates(engine::TemplateRegistry& templates);

// The boot scene's content: the BootStrap (from its template, so the scene's injector hands it the
// state machine), which enters the boot state when the scene starts. For SceneLoader::Register.
void BuildBootScene(engine::Scene& scene);

}  // namespace BW::Boot
