/*
 * Registers the settings, multiplier and rate-us templates through each area's own function.
 */
#include "ui/GamePopupTemplates.h"

namespace BW::Ui {

void RegisterGamePopupTemplates(engine::TemplateRegistry& templates) {
  RegisterSettingsTemplates(templates);
  RegisterMultiplierTemplates(templates);
  RegisterRateUsTemplates(templates);
}

}  // namespace BW::Ui
