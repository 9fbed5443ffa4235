#pragma once
// The shop's badges: one per skin, decided by the first marker controller that takes its price
// (coins: affordable and not owned; passed levels and the safe: owned; ads: never), one per
// category (any of its skins' on) and the HUD icon's (any category's on). Dismissals are kept in
// "SHOP_MARKERS_DISMISSED", the icon's once-flag in "SHOP_ICON_MARKER_DISMISSED_ONCE".

#include <memory>
#include <string_view>

#include "economy/IShopServices.h"
#include "economy/shop/CategoryMarkerManager.h"
#include "economy/shop/IconMarkerManager.h"
#include "economy/shop/SkinMarkerManager.h"
#include "engine/di/IInitializable.h"

namespace BW::Economy {

// Holds the three badge managers and starts them in order: skins, categories, the icon.
class ShopMarkersService final : public IShopMarkersService, public engine::IInitializable {
 public:
  // Makes every badge, off, with the stored dismissals.
  ShopMarkersService(std::shared_ptr<SkinMarkerManager> skinMarkers, std::shared_ptr<CategoryMarkerManager> categoryMarkers,
                     std::shared_ptr<IconMarkerManager> iconMarker);

  // Connects the badges to their conditions, then writes the dismissals once, so those cleared
  // because their condition was found off do not outlive this start.
  void Initialize() override;

  SkinMarker& GetMarker(std::string_view skinWalletKey) { return skinMarkers_->GetMarker(skinWalletKey); }
  Marker& GetMarker(SkinCategoryId category) { return categoryMarkers_->GetMarker(category); }
  IconMarker& GetIconMarker() { return iconMarker_->Marker(); }
  void DismissSkinMarker(std::string_view skinWalletKey) { skinMarkers_->DismissMarker(skinWalletKey); }
  void DismissIconMarker() override { iconMarker_->DismissIconMarker(); }

 private:
  std::shared_ptr<SkinMarkerManager> skinMarkers_;
  std::shared_ptr<CategoryMarkerManager> categoryMarkers_;
  std::shared_ptr<IconMarkerManager> iconMarker_;
};

}  // namespace BW::Economy
