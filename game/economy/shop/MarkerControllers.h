#pragma once
// What turns a skin's badge on, by the key of its price: coins (affordable and not owned), passed
// levels and the safe (owned, so unlocked or won), rewarded ads (never). The game scene binds the
// four as IMarkerController in that order, the order in which a price is offered to them.

#include <memory>
#include <string>
#include <string_view>

#include "economy/IWalletService.h"
#include "economy/PaymentValue.h"
#include "economy/shop/Marker.h"
#include "engine/core/Signal.h"

namespace BW::Economy {

class IMarkerController {
 public:
  virtual ~IMarkerController() = default;
  virtual bool CanHandle(const PaymentValue& price) const = 0;
  // Sets the badge now and keeps it following its wallets for as long as the badge lives.
  virtual void Handle(const std::string& skinWalletKey, std::shared_ptr<Marker> marker, const PaymentValue& price) = 0;
};

class CoinMarkerController final : public IMarkerController {
 public:
  explicit CoinMarkerController(std::shared_ptr<IWalletService> wallets) : wallets_(std::move(wallets)) {}
  bool CanHandle(const PaymentValue& price) const override;
  void Handle(const std::string& skinWalletKey, std::shared_ptr<Marker> marker, const PaymentValue& price) override;

 private:
  std::shared_ptr<IWalletService> wallets_;
  engine::ConnectionBag connections_;
};

// A badge that is on once the skin is owned, for skins paid with one price key.
class OwnedSkinMarkerController : public IMarkerController {
 public:
  bool CanHandle(const PaymentValue& price) const override { return price.WalletKey == priceKey_; }
  void Handle(const std::string& skinWalletKey, std::shared_ptr<Marker> marker, const PaymentValue& price) override;

 protected:
  OwnedSkinMarkerController(std::shared_ptr<IWalletService> wallets, std::string_view priceKey)
      : wallets_(std::move(wallets)), priceKey_(priceKey) {}

 private:
  std::shared_ptr<IWalletService> wallets_;
  std::string priceKey_;
  engine::ConnectionBag connections_;
};

// Level-locked skins ("passed_levels"): on once unlocked.
class LevelMarkerController final : public OwnedSkinMarkerController {
 public:
  explicit LevelMarkerController(std::shared_ptr<IWalletService> wallets);
};

// Rewarded-ad skins: never badged.
class RewardedMarkerController final : public IMarkerController {
 public:
  explicit RewardedMarkerController(std::shared_ptr<IWalletService> wallets) : wallets_(std::move(wallets)) {}
  bool CanHandle(const PaymentValue& price) const override { return wallets_->IsRewardedAdWallet(price.WalletKey); }
  void Handle(const std::string&, std::shared_ptr<Marker>, const PaymentValue&) override {}

 private:
  std::shared_ptr<IWalletService> wallets_;
};

// Safe skins ("safe_award_1"): on once won.
class SafeMarkerController final : public OwnedSkinMarkerController {
 public:
  explicit SafeMarkerController(std::shared_ptr<IWalletService> wallets);
};

}  // namespace BW::Economy
