/*
 * Keeps one marker per skin category and turns it on while at least one of its skins' markers is
 * on. CreateMarkers must run first, since ConnectMarkers looks the categories up with at() and
 * calls the stored function.
 */
#include "economy/shop/CategoryMarkerManager.h"

#include <algorithm>

namespace BW::Economy {

void CategoryMarkerManager::CreateMarkers(SkinMarkerOf skinMarker) {
  skinMarker_ = std::move(skinMarker);
  for (ISkinCategory* category : skins_->Categories()) markers_[category->Id()] = std::make_shared<Marker>();
}

void CategoryMarkerManager::ConnectMarkers() {
  for (ISkinCategory* category : skins_->Categories()) {
    Marker& categoryMarker = *markers_.at(category->Id());
    std::vector<SkinMarker*> members;
    for (std::size_t i = 0; i < category->Size(); ++i) members.push_back(&skinMarker_(category->At(i).WalletKey));
    // Each connection keeps its own copy of the member list, and a change in one member recomputes
    // the whole category.
    auto update = [&categoryMarker, members] {
      categoryMarker.Set(std::any_of(members.begin(), members.end(), [](SkinMarker* m) { return m->IsOn(); }));
    };
    update();
    for (SkinMarker* member : members) connections_ += member->IsOnChanged.Connect(update);
  }
}

std::vector<std::shared_ptr<Marker>> CategoryMarkerManager::Markers() const {
  std::vector<std::shared_ptr<Marker>> all;
  for (const auto& [id, marker] : markers_) all.push_back(marker);
  return all;
}

}  // namespace BW::Economy
