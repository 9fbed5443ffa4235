#pragma once
// A component that takes part in theming: it applies the active theme when it wakes and again on
// every theme change (ThemeManager::ChangeTheme reaches inactive ones too, so they show the right
// colours once activated).

#include "engine/scene/Component.h"
#include "screen/theme/Theme.h"

namespace BW::Screen {

class Themeable : public engine::Component {
 public:
  // Restyles this component. May throw when the theme lacks what it asks for; callers go through
  // ThemeManager::ApplyTheme, which reports that and keeps the frame going.
  virtual void ApplyTheme(const Theme& /*theme*/) {}

 protected:
  void Awake() override;
};

}  // namespace BW::Screen
