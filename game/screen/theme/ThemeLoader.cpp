/*
 * Looks up the first theme of a scheme, has the manager show it and then stores its id; the early
 * returns keep the stored choice untouched when nothing was shown.
 */
#include "screen/theme/ThemeLoader.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "screen/theme/ThemeManager.h"
#include "utilities/logging/DevLog.h"

namespace BW::Screen {

void ThemeLoader::ApplyTheme(ColorScheme scheme) {
  std::shared_ptr<const Theme> theme = themes_->FirstOfScheme(scheme);
  // The manager given at construction takes precedence over the shared instance.
  ThemeManager* manager = manager_ ? manager_ : ThemeManager::Instance();
  if (theme && !manager) {
    engine::LogError("ThemeLoader: no theme manager is running, so the theme '" + theme->Id() + "' is not shown");
    return;
  }
  if (!theme) {
    Utilities::DevLog::Error(fmt::format("ThemeLoader: Theme with color scheme {0} not found", Utilities::EnumName(scheme)));
    return;
  }
  manager->ChangeTheme(theme);
  preferences_->SetSelectedTheme(theme->Id());
}

}  // namespace BW::Screen
