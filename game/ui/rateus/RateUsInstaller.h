#pragma once
// Binds the rate-us prompt into the game scene's container: the store review stand-in, the store
// provider that hands four and five stars to it, and the service the level flow asks (as
// Ui::IRateUsService). Needs the progress, save and UI controller services and the game settings.

#include <memory>

#include "engine/di/Container.h"
#include "sdk/review/ReviewManager.h"

namespace BW::Ui::RateUs {

void InstallRateUs(engine::Container& container, std::shared_ptr<sdk::review::ReviewManager> reviewManager);

}  // namespace BW::Ui::RateUs
