#pragma once
// The shop's badges: one per skin, decided by the first marker controller that takes its price
// (coins: affordable and not owned; passed levels and the safe: owned; ads: never), one per
// category (any of its skins' on) and the HUD icon's (any category's on). Dismissals are kept in
// "SHOP_MARKERS_DISMISSED", the icon's once-flag in "SHOP_ICON_MARKER_DISMISSED_ONCE".

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ISaveService.h"
#include "economy/IOfferStorage.h"
#include "economy/IShopServices.h"
#include "economy/IWalletService.h"
#include "economy/shop/Marker.h"
#include "economy/skins/SkinService.h"
#include "engine/di/IInitializable.h"

namespace BW::Economy {

class IMarkerController {
 public:
  virtual ~IMarkerController() = default;
  virtual bool CanHandle(const PaymentValue& price) const = 0;
  // Sets the badge now and keeps it following its wallets.
  virtual void Handle(const std::string& skinWalletKey, Marker& marker, const PaymentValue& price) = 0;
};

// The four controllers in the order they are asked: coins, passed levels, rewarded ads, the safe.
std::vector<std::shared_ptr<IMarkerController>> StandardMarkerControllers(std::shared_ptr<IWalletService> wallets);

class ShopMarkersService final : public IShopMarkersService, public engine::IInitializable {
 public:
  // Makes every badge, off, with the stored dismissals.
  ShopMarkersService(std::shared_ptr<SkinService> skins, std::shared_ptr<IOfferStorage> offers,
                     std::vector<std::shared_ptr<IMarkerController>> controllers,
                     std::shared_ptr<Core::ISaveService> save);

  // Connects the badges to their conditions, then writes the dismissals once, so those cleared
  // because their condition was found off do not outlive this start.
  void Initialize() override;

  SkinMarker& GetMarker(std::string_view skinWalletKey);
  Marker& GetMarker(SkinCategoryId category);
  IconMarker& GetIconMarker() { return *icon_; }
  void DismissSkinMarker(std::string_view skinWalletKey);
  void DismissIconMarker() override;

 private:
  void SaveDismissed();

  std::shared_ptr<SkinService> skins_;
  std::shared_ptr<IOfferStorage> offers_;
  std::vector<std::shared_ptr<IMarkerController>> controllers_;
  std::shared_ptr<Core::ISaveService> save_;
  std::vector<std::string> order_;
  std::map<std::string, std::shared_ptr<SkinMarker>, std::less<>> skinMarkers_;
  std::map<SkinCategoryId, std::shared_ptr<Marker>> categoryMarkers_;
  std::shared_ptr<IconMarker> icon_;
  engine::ConnectionBag connections_;
};

}  // namespace BW::Economy
