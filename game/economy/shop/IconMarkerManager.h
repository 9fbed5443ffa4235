#pragma once
// The HUD shop icon's badge: on while any category's badge is. Its once-for-ever flag (the icon's
// speech bubble) is stored in "SHOP_ICON_MARKER_DISMISSED_ONCE".

#include <memory>
#include <vector>

#include "core/ISaveService.h"
#include "economy/shop/Marker.h"

namespace BW::Economy {

class IconMarkerManager {
 public:
  explicit IconMarkerManager(std::shared_ptr<Core::ISaveService> save) : save_(std::move(save)) {}

  // The badge, off, with the stored flag; it follows these category badges once connected.
  void CreateMarker(std::vector<std::shared_ptr<Marker>> categoryMarkers);
  void ConnectMarker();
  // Only an on badge not dismissed before: stores the flag, then dismisses.
  void DismissIconMarker();
  // After CreateMarker.
  IconMarker& Marker() const { return *icon_; }

 private:
  std::shared_ptr<Core::ISaveService> save_;
  std::vector<std::shared_ptr<Economy::Marker>> categoryMarkers_;
  std::shared_ptr<IconMarker> icon_;
  engine::ConnectionBag connections_;
};

}  // namespace BW::Economy
