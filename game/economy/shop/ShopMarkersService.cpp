#include "economy/shop/ShopMarkersService.h"

namespace BW::Economy {

ShopMarkersService::ShopMarkersService(std::shared_ptr<SkinMarkerManager> skinMarkers,
                                       std::shared_ptr<CategoryMarkerManager> categoryMarkers,
                                       std::shared_ptr<IconMarkerManager> iconMarker)
    : skinMarkers_(std::move(skinMarkers)), categoryMarkers_(std::move(categoryMarkers)), iconMarker_(std::move(iconMarker)) {
  // The category badges hold the skins' manager, so the skin badges they watch outlive them.
  categoryMarkers_->CreateMarkers(
      [skins = skinMarkers_](const std::string& key) -> SkinMarker& { return skins->GetMarker(key); });
  iconMarker_->CreateMarker(categoryMarkers_->Markers());
}

void ShopMarkersService::Initialize() {
  skinMarkers_->ConnectMarkers();
  categoryMarkers_->ConnectMarkers();
  iconMarker_->ConnectMarker();
  skinMarkers_->SaveDismissed();
}

}  // namespace BW::Economy
