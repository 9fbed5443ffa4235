/*
 * Derives the shop icon's badge from the category badges: it computes the state once on
 * connecting, then again on each category change, and records the icon's dismissal.
 */
#include "economy/shop/IconMarkerManager.h"

#include <algorithm>

#include "core/SaveKeys.h"

namespace BW::Economy {

void IconMarkerManager::CreateMarker(std::vector<std::shared_ptr<Economy::Marker>> categoryMarkers) {
  categoryMarkers_ = std::move(categoryMarkers);
  icon_ = std::make_shared<IconMarker>(save_->LoadBool(Core::SaveKeys::SHOP_ICON_MARKER_DISMISSED_ONCE, false));
}

void IconMarkerManager::ConnectMarker() {
  auto update = [this] {
    // Rescans the whole list, so one category going off leaves the icon on while another is still
    // on.
    icon_->Set(std::any_of(categoryMarkers_.begin(), categoryMarkers_.end(), [](const auto& m) { return m->IsOn(); }));
  };
  update();
  for (const auto& marker : categoryMarkers_) connections_ += marker->IsOnChanged.Connect(update);
}

void IconMarkerManager::DismissIconMarker() {
  if (!icon_->IsOn() || icon_->IsDismissedOnce()) return;
  save_->Save(Core::SaveKeys::SHOP_ICON_MARKER_DISMISSED_ONCE, true);
  icon_->Dismiss();
}

}  // namespace BW::Economy
