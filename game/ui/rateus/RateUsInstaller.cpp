/*
 * Registers the review manager, the store provider built on it and the rate-us service behind the
 * interfaces their users ask for.
 */
#include "ui/rateus/RateUsInstaller.h"

#include "core/ISaveService.h"
#include "gameplay/IUserProgressService.h"
#include "screen/style/GameSettings.h"
#include "ui/IUiController.h"
#include "ui/rateus/RateUsProviders.h"
#include "ui/rateus/RateUsService.h"

namespace BW::Ui::RateUs {

void InstallRateUs(engine::Container& container, std::shared_ptr<sdk::review::ReviewManager> reviewManager) {
  container.Bind<sdk::review::ReviewManager>().FromInstance(reviewManager);
  container.Bind<AndroidProvider>().As<IRateUsProvider>().FromFactory(
      [reviewManager](engine::Container&) { return std::make_shared<AndroidProvider>(reviewManager); });
  // Dependencies are looked up when the factory runs, not during installation. Progress, save and
  // UI controller are required; missing game settings fall back to a default GameSettings.
  container.Bind<RateUsService>().AsSelf().As<IRateUsService>().FromFactory([](engine::Container& c) {
    const auto settings = c.TryResolve<Screen::GameSettings>();
    return std::make_shared<RateUsService>(c.Resolve<Gameplay::IUserProgressService>(), c.Resolve<Core::ISaveService>(),
                                           c.Resolve<IUiController>(), settings ? *settings : Screen::GameSettings{});
  });
}

}  // namespace BW::Ui::RateUs
