/*
 * Fills the project container with what the boot needs, in groups that can be called one by one or
 * all together through InstallBoot. Many bindings are made only when the container has none for
 * that interface, so a caller that wants its own must bind it before calling in here. The groups
 * that take options check them before binding anything. Objects the app owns are bound through
 * non-owning pointers, while the splash and the consent platform are built by factories that run
 * later, from copies of the few options they need.
 */
#include "boot/BootInstaller.h"

#include <stdexcept>

#include "ads/NullAds.h"
#include "analytics/NullAnalytics.h"
#include "boot/AdsConfigSettings.h"
#include "boot/BootAbTests.h"
#include "boot/BootPopupLayer.h"
#include "boot/ConsentFormPopup.h"
#include "boot/FirebaseService.h"
#include "boot/GameStateMachine.h"
#include "boot/PrivacyController.h"
#include "boot/SplashScreenController.h"
#include "sdk/crash/CrashReporter.h"
#include "sdk/tracking/TrackingAuthorization.h"
#include "servicemenu/NullServiceMenu.h"

namespace BW::Boot {

namespace {

// A pointer to an object the app owns for the whole run; the container must not free it.
template <class T>
std::shared_ptr<T> Borrowed(T& object) {
  // The aliasing constructor with an empty owner gives a pointer with no reference count, so
  // releasing the last copy deletes nothing. The object must therefore outlive every copy.
  return std::shared_ptr<T>(std::shared_ptr<void>(), &object);
}

// The composition root (or a test) may bind its own; the boot's stand-in fills the gap otherwise.
template <class I, class Fallback>
void BindUnlessBound(engine::Container& container) {
  if (!container.HasBinding<I>()) container.Bind<Fallback>().template As<I>();
}

// The URL registry is not checked because it is optional; BindStateMachine skips that binding when
// it is null.
void CheckOptions(const BootInstallOptions& options) {
  if (!options.platform || !options.scenes || !options.overlayRoot || !options.store)
    throw std::invalid_argument("the boot needs the platform, the scene loader, the overlay root and the store");
  // Runs after the null checks above because it dereferences the overlay root.
  if (!options.overlayRoot->GetScene().Templates())
    throw std::invalid_argument("the boot's overlay root's scene has no templates; the splash and the popups come from them");
}

}  // namespace

void BindStateMachine(engine::Container& container, const BootInstallOptions& options) {
  CheckOptions(options);
  container.Bind<IBootPlatform>().FromInstance(options.platform);
  container.Bind<engine::SceneLoader>().FromInstance(Borrowed(*options.scenes));
  if (options.urls && !container.HasBinding<engine::UrlRegistry>())
    container.Bind<engine::UrlRegistry>().FromInstance(Borrowed(*options.urls));
  container.Bind<Infrastructure::StateMachine::GameStatesFactory>().NonLazy();
  container.Bind<Infrastructure::StateMachine::GameStateMachine>().NonLazy();
}

void BindFirebase(engine::Container& container) {
  BindUnlessBound<sdk::crash::IDependencyChecker, sdk::crash::LocalDependencyChecker>(container);
  // Not done with BindUnlessBound, because the local reporter is also bound under its own type, so
  // it can be resolved as either.
  if (!container.HasBinding<sdk::crash::ICrashReporter>())
    container.Bind<sdk::crash::LocalCrashReporter>().AsSelf().As<sdk::crash::ICrashReporter>();
  container.Bind<FirebaseService>();
}

void BindPrivacy(engine::Container& container, const BootInstallOptions& options) {
  CheckOptions(options);
  // One layer serves both the container and the consent form presenter, so the boot's popups share
  // a parent node.
  auto layer = std::make_shared<BootPopupLayer>(*options.overlayRoot);
  container.Bind<BootPopupLayer>().FromInstance(layer);
  if (!container.HasBinding<sdk::consent::IConsentPlatform>()) {
    container.Bind<sdk::consent::LocalConsentPlatform>().AsSelf().As<sdk::consent::IConsentPlatform>().FromFactory(
        [store = options.store, consent = options.consent, layer](engine::Container&) {
          return std::make_shared<sdk::consent::LocalConsentPlatform>(
              store, std::make_shared<ConsentFormPresenter>(layer), consent);
        });
  }
  BindUnlessBound<sdk::tracking::ITrackingAuthorization, sdk::tracking::DesktopTrackingAuthorization>(container);
  container.Bind<PrivacyController>();
  container.Bind<LegalDocuments>().FromInstance(std::make_shared<LegalDocuments>());
}

void BindSplashScreen(engine::Container& container, const BootInstallOptions& options) {
  CheckOptions(options);
  // A splash bound earlier is kept, and no splash node is created in that case.
  if (container.HasBinding<ISplashScreenController>()) return;
  engine::Node* root = options.overlayRoot;
  container.Bind<SplashScreenController>().As<ISplashScreenController>().NonLazy().FromFactory([root](engine::Container&) {
    engine::Node& node = root->GetScene().CreateNode("SplashScreenController", root);
    // The node owns the component, so the container only borrows it; the overlay root must still
    // exist when this factory runs.
    return Borrowed(node.AddComponent<SplashScreenController>());
  });
}

void BindBootAbTests(engine::Container& container) {
  container.Bind<BootSettings>().FromInstance(std::make_shared<BootSettings>());
  container.Bind<BootAbTests>().As<IBootAbTests>();
}

void InstallBoot(engine::Container& container, const BootInstallOptions& options) {
  // These six come first and only fill gaps, so the eager state machine and splash find a binding
  // for each of these interfaces.
  BindUnlessBound<ServiceMenu::IServiceMenu, ServiceMenu::NullServiceMenu>(container);
  BindUnlessBound<Ads::IAdsController, Ads::NullAdsController>(container);
  BindUnlessBound<Ads::IAdSdk, Ads::NullAdSdk>(container);
  BindUnlessBound<Analytics::IAdjustService, Analytics::NullAdjustService>(container);
  BindUnlessBound<Analytics::IAnalyticsUserProperties, Analytics::NullAnalyticsUserProperties>(container);
  BindUnlessBound<Analytics::IEventTracker, Analytics::NullEventTracker>(container);
  BindStateMachine(container, options);
  BindFirebase(container);
  BindPrivacy(container, options);
  if (!container.HasBinding<AdsConfigSettings>())
    container.Bind<AdsConfigSettings>().FromInstance(std::make_shared<AdsConfigSettings>());
  BindSplashScreen(container, options);
  BindBootAbTests(container);
}

}  // namespace BW::Boot
