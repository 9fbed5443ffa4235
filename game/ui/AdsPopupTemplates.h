#pragma once
// The templates of the ads notices, at "UI/Popups/AdsLoadingPopup" and
// "UI/Popups/DoubleInterMatePopup": a rounded card over a dimmed backdrop, and a plain curtain.

#include "engine/scene/Scene.h"

namespace BW::Ui {

// The table the popups' texts come from.
inline constexpr const char* kUiStringTable = "general";

void RegisterAdsPopupTemplates(engine::TemplateRegistry& templates);

}  // namespace BW::Ui
