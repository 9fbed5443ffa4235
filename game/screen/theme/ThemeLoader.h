#pragma once
// Activates the first theme of a scheme through the theme manager and stores its id as the player's
// selected theme. A scheme without a theme is logged and changes nothing.

#include <memory>

#include "core/IPlayerPreferences.h"
#include "screen/theme/IThemeLoader.h"
#include "screen/theme/ThemeData.h"

namespace BW::Screen {

class ThemeManager;

class ThemeLoader final : public IThemeLoader {
 public:
  // `manager` nullptr: the shared instance at each call.
  ThemeLoader(std::shared_ptr<const ThemeData> themes, std::shared_ptr<Core::IPlayerPreferences> preferences,
              ThemeManager* manager = nullptr)
      : themes_(std::move(themes)), preferences_(std::move(preferences)), manager_(manager) {}

  void ApplyTheme(ColorScheme scheme) override;

 private:
  std::shared_ptr<const ThemeData> themes_;
  std::shared_ptr<Core::IPlayerPreferences> preferences_;
  ThemeManager* manager_;
};

}  // namespace BW::Screen
