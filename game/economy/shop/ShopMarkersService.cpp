#include "economy/shop/ShopMarkersService.h"

#include <algorithm>

#include "core/SaveKeys.h"
#include "economy/WalletKey.h"
#include "economy/wallets/WalletService.h"
#include "engine/core/Log.h"

namespace BW::Economy {
namespace {

class CoinMarkerController final : public IMarkerController {
 public:
  explicit CoinMarkerController(std::shared_ptr<IWalletService> wallets) : wallets_(std::move(wallets)) {}
  bool CanHandle(const PaymentValue& price) const override { return price.WalletKey == WalletKey::Coins; }
  void Handle(const std::string& skin, Marker& marker, const PaymentValue& price) override {
    auto update = [wallets = wallets_.get(), skin, &marker, price] {
      marker.Set(!IsBought(*wallets, skin) && wallets->EnoughFunds(price));
    };
    update();
    connections_ += wallets_->Coins()->CountChanged().Connect(update);
    connections_ += wallets_->GetByKey(skin)->CountChanged().Connect(update);
  }

 private:
  std::shared_ptr<IWalletService> wallets_;
  engine::ConnectionBag connections_;
};

// Level-locked and safe skins: on once owned.
class OwnedMarkerController final : public IMarkerController {
 public:
  OwnedMarkerController(std::shared_ptr<IWalletService> wallets, std::string_view priceKey)
      : wallets_(std::move(wallets)), priceKey_(priceKey) {}
  bool CanHandle(const PaymentValue& price) const override { return price.WalletKey == priceKey_; }
  void Handle(const std::string& skin, Marker& marker, const PaymentValue&) override {
    auto update = [wallets = wallets_.get(), skin, &marker] { marker.Set(IsBought(*wallets, skin)); };
    update();
    connections_ += wallets_->GetByKey(skin)->CountChanged().Connect(update);
  }

 private:
  std::shared_ptr<IWalletService> wallets_;
  std::string priceKey_;
  engine::ConnectionBag connections_;
};

class RewardedMarkerController final : public IMarkerController {
 public:
  explicit RewardedMarkerController(std::shared_ptr<IWalletService> wallets) : wallets_(std::move(wallets)) {}
  bool CanHandle(const PaymentValue& price) const override { return wallets_->IsRewardedAdWallet(price.WalletKey); }
  void Handle(const std::string&, Marker&, const PaymentValue&) override {}

 private:
  std::shared_ptr<IWalletService> wallets_;
};

}  // namespace

std::vector<std::shared_ptr<IMarkerController>> StandardMarkerControllers(std::shared_ptr<IWalletService> wallets) {
  return {std::make_shared<CoinMarkerController>(wallets),
          std::make_shared<OwnedMarkerController>(wallets, WalletKey::PassedLevels),
          std::make_shared<RewardedMarkerController>(wallets),
          std::make_shared<OwnedMarkerController>(wallets, WalletKey::SafeAward1)};
}

ShopMarkersService::ShopMarkersService(std::shared_ptr<SkinService> skins, std::shared_ptr<IOfferStorage> offers,
                                       std::vector<std::shared_ptr<IMarkerController>> controllers,
                                       std::shared_ptr<Core::ISaveService> save)
    : skins_(std::move(skins)), offers_(std::move(offers)), controllers_(std::move(controllers)), save_(std::move(save)) {
  const auto dismissed = save_->LoadJson<std::vector<std::string>>(Core::SaveKeys::SHOP_MARKERS_DISMISSED);
  order_ = skins_->All();
  for (const std::string& key : order_) {
    const bool isDismissed = std::find(dismissed.begin(), dismissed.end(), key) != dismissed.end();
    skinMarkers_.emplace(key, std::make_shared<SkinMarker>(isDismissed));
  }
  for (ISkinCategory* category : skins_->Categories()) categoryMarkers_[category->Id()] = std::make_shared<Marker>();
  icon_ = std::make_shared<IconMarker>(save_->LoadBool(Core::SaveKeys::SHOP_ICON_MARKER_DISMISSED_ONCE, false));
}

void ShopMarkersService::Initialize() {
  for (const std::string& key : order_) {
    SkinMarker& marker = *skinMarkers_.at(key);
    if (auto offer = offers_->FindByPayout(key)) {
      auto controller = std::find_if(controllers_.begin(), controllers_.end(),
                                     [&](const auto& c) { return c->CanHandle(offer->Price); });
      if (controller == controllers_.end())
        engine::LogError("No controller for skin " + key + " " + offer->Price.WalletKey);
      else
        (*controller)->Handle(key, marker, offer->Price);
    }
    connections_ += marker.IsDismissedChanged.Connect([this] { SaveDismissed(); });
  }
  for (ISkinCategory* category : skins_->Categories()) {
    Marker& categoryMarker = *categoryMarkers_.at(category->Id());
    std::vector<SkinMarker*> members;
    for (std::size_t i = 0; i < category->Size(); ++i) members.push_back(&GetMarker(category->At(i).WalletKey));
    auto update = [&categoryMarker, members] {
      categoryMarker.Set(std::any_of(members.begin(), members.end(), [](SkinMarker* m) { return m->IsOn(); }));
    };
    update();
    for (SkinMarker* member : members) connections_ += member->IsOnChanged.Connect(update);
  }
  auto updateIcon = [this] {
    icon_->Set(std::any_of(categoryMarkers_.begin(), categoryMarkers_.end(), [](auto& e) { return e.second->IsOn(); }));
  };
  updateIcon();
  for (auto& [id, marker] : categoryMarkers_) connections_ += marker->IsOnChanged.Connect(updateIcon);
  SaveDismissed();
}

SkinMarker& ShopMarkersService::GetMarker(std::string_view skinWalletKey) {
  auto it = skinMarkers_.find(skinWalletKey);
  if (it == skinMarkers_.end()) throw std::logic_error("ShopMarkersService: no skin " + std::string(skinWalletKey));
  return *it->second;
}

Marker& ShopMarkersService::GetMarker(SkinCategoryId category) { return *categoryMarkers_.at(category); }

void ShopMarkersService::DismissSkinMarker(std::string_view skinWalletKey) {
  SkinMarker& marker = GetMarker(skinWalletKey);
  if (marker.IsOn()) marker.SetDismiss(true);
}

void ShopMarkersService::DismissIconMarker() {
  if (!icon_->IsOn() || icon_->IsDismissedOnce()) return;
  save_->Save(Core::SaveKeys::SHOP_ICON_MARKER_DISMISSED_ONCE, true);
  icon_->Dismiss();
}

void ShopMarkersService::SaveDismissed() {
  std::vector<std::string> dismissed;
  for (const std::string& key : order_)
    if (skinMarkers_.at(key)->IsDismissed()) dismissed.push_back(key);
  save_->SaveJson(Core::SaveKeys::SHOP_MARKERS_DISMISSED, dismissed);
}

}  // namespace BW::Economy
