/*
 * Keeps one badge per skin and stores which of them are dismissed. The constructor reads the
 * stored list and makes the badges; ConnectMarkers then hands them to the price controllers and
 * starts listening, and from there each dismissal change runs SaveDismissed. GetMarker and
 * DismissMarker work before ConnectMarkers, but a dismissal made that early is not saved by
 * itself.
 */
#include "economy/shop/SkinMarkerManager.h"

#include <algorithm>
#include <stdexcept>

#include "core/SaveKeys.h"
#include "engine/core/Log.h"

namespace BW::Economy {

SkinMarkerManager::SkinMarkerManager(std::shared_ptr<IOfferStorage> offers, std::shared_ptr<ISkinService> skins,
                                     std::vector<std::shared_ptr<IMarkerController>> controllers,
                                     std::shared_ptr<Core::ISaveService> save)
    : offers_(std::move(offers)), skins_(std::move(skins)), controllers_(std::move(controllers)), save_(std::move(save)) {
  const auto dismissed = save_->LoadJson<std::vector<std::string>>(Core::SaveKeys::SHOP_MARKERS_DISMISSED);
  order_ = skins_->All();
  for (const std::string& key : order_) {
    // A stored key that no longer names a skin matches nothing here and drops out of the list at
    // the next save, which walks order_ alone.
    const bool isDismissed = std::find(dismissed.begin(), dismissed.end(), key) != dismissed.end();
    markers_.emplace(key, std::make_shared<SkinMarker>(isDismissed));
  }
}

void SkinMarkerManager::ConnectMarkers() {
  for (const std::string& key : order_) {
    const std::shared_ptr<SkinMarker>& marker = markers_.at(key);
    // A skin without an offer gets no controller, yet its dismissals are still saved.
    if (auto offer = offers_->FindByPayout(key)) {
      auto controller = std::find_if(controllers_.begin(), controllers_.end(),
                                     [&](const auto& c) { return c->CanHandle(offer->Price); });
      if (controller == controllers_.end())
        engine::LogError("No controller for skin " + key + " " + offer->Price.WalletKey);
      else
        (*controller)->Handle(key, marker, offer->Price);
    }
    // Connected after Handle, so a change made inside this badge's own Handle call does not cause
    // a save. A second ConnectMarkers would save twice for each change.
    connections_ += marker->IsDismissedChanged.Connect([this] { SaveDismissed(); });
  }
}

SkinMarker& SkinMarkerManager::GetMarker(std::string_view skinWalletKey) const {
  auto it = markers_.find(skinWalletKey);
  if (it == markers_.end()) throw std::logic_error("SkinMarkerManager: no skin " + std::string(skinWalletKey));
  return *it->second;
}

void SkinMarkerManager::DismissMarker(std::string_view skinWalletKey) {
  SkinMarker& marker = GetMarker(skinWalletKey);
  // Without this check a call made while the badge is still off would mark it dismissed and store
  // that.
  if (marker.IsOn()) marker.SetDismiss(true);
}

// Rebuilds the whole list in skin order, whatever the order of the dismissals: ball_skin_3 and
// then ball_skin_2 are stored with ball_skin_2 first. With nothing dismissed an empty list is
// written.
void SkinMarkerManager::SaveDismissed() {
  std::vector<std::string> dismissed;
  for (const std::string& key : order_)
    if (markers_.at(key)->IsDismissed()) dismissed.push_back(key);
  save_->SaveJson(Core::SaveKeys::SHOP_MARKERS_DISMISSED, dismissed);
}

}  // namespace BW::Economy
