#pragma once
// The skins' badges: one per skin, made off with the dismissals stored in "SHOP_MARKERS_DISMISSED",
// each connected to the first marker controller that takes its offer's price. Every change of a
// dismissal rewrites that list.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ISaveService.h"
#include "economy/IOfferStorage.h"
#include "economy/shop/Marker.h"
#include "economy/shop/MarkerControllers.h"
#include "economy/skins/SkinService.h"

namespace BW::Economy {

class SkinMarkerManager {
 public:
  // Makes every skin's badge; controllers in the order they are asked.
  SkinMarkerManager(std::shared_ptr<IOfferStorage> offers, std::shared_ptr<ISkinService> skins,
                    std::vector<std::shared_ptr<IMarkerController>> controllers,
                    std::shared_ptr<Core::ISaveService> save);

  // Hands each badge to its controller (a price no controller takes is logged and left off), then
  // has every dismissal change saved. Once.
  void ConnectMarkers();
  // Throws std::logic_error for a key that is no skin's.
  SkinMarker& GetMarker(std::string_view skinWalletKey) const;
  // An on badge is dismissed; an off one is left.
  void DismissMarker(std::string_view skinWalletKey);
  void SaveDismissed();

 private:
  std::shared_ptr<IOfferStorage> offers_;
  std::shared_ptr<ISkinService> skins_;
  std::vector<std::shared_ptr<IMarkerController>> controllers_;
  std::shared_ptr<Core::ISaveService> save_;
  std::vector<std::string> order_;  // the skins' order, for the stored list
  std::map<std::string, std::shared_ptr<SkinMarker>, std::less<>> markers_;
  engine::ConnectionBag connections_;
};

}  // namespace BW::Economy
