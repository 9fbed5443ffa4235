#pragma once
// The skin categories' badges: a category's is on while any of its skins' badges is.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/SkinCategoryId.h"
#include "economy/shop/Marker.h"
#include "economy/skins/SkinService.h"

namespace BW::Economy {

class CategoryMarkerManager {
 public:
  using SkinMarkerOf = std::function<SkinMarker&(const std::string& skinWalletKey)>;

  explicit CategoryMarkerManager(std::shared_ptr<ISkinService> skins) : skins_(std::move(skins)) {}

  // One badge per category, off. The function must keep the skins' badges alive as long as this.
  void CreateMarkers(SkinMarkerOf skinMarker);
  // Sets each badge from its skins' badges now and on each of their changes. After CreateMarkers.
  void ConnectMarkers();
  // Throws std::out_of_range for a category without a badge.
  Marker& GetMarker(SkinCategoryId category) const { return *markers_.at(category); }
  std::vector<std::shared_ptr<Marker>> Markers() const;

 private:
  std::shared_ptr<ISkinService> skins_;
  SkinMarkerOf skinMarker_;
  std::map<SkinCategoryId, std::shared_ptr<Marker>> markers_;
  engine::ConnectionBag connections_;
};

}  // namespace BW::Economy
