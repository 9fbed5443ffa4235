#pragma once
// The templates of the game's own screens and popups: "UI/Screens/SettingsScreen",
// "UI/Popups/RewardMultiplierPopup", "UI/Popups/RateUsPopup" and "UI/Popups/SadRateUsPopup".
// Registered next to the UI core's templates.

#include "engine/scene/Scene.h"

namespace BW::Ui {

void RegisterGamePopupTemplates(engine::TemplateRegistry& templates);

// Each area's own part of the above.
void RegisterSettingsTemplates(engine::TemplateRegistry& templates);
void RegisterMultiplierTemplates(engine::TemplateRegistry& templates);
void RegisterRateUsTemplates(engine::TemplateRegistry& templates);

}  // namespace BW::Ui
