#pragma once

#include "screen/theme/ColorScheme.h"

namespace BW::Screen {

// Activates the theme of a colour scheme (a field skin's, or one picked in the service menu).
class IThemeLoader {
 public:
  virtual ~IThemeLoader() = default;
  virtual void ApplyTheme(ColorScheme scheme) = 0;
};

}  // namespace BW::Screen
