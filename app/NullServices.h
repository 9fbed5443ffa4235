#pragma once
// Stand-ins for the services whose areas are not built yet. Each says once that it is not built
// and answers "nothing there": no coins, keys off, an empty piggy bank, the league off, no ads,
// analytics dropped. The composition root binds them one line each; a real service replaces its
// line.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "ads/IAdsService.h"
#include "analytics/IAnalyticsService.h"
#include "economy/IKeyAvailabilityService.h"
#include "economy/IKeyDeposit.h"
#include "economy/IPiggyBankService.h"
#include "economy/IShopServices.h"
#include "economy/IWalletService.h"
#include "engine/core/Log.h"
#include "rating/IOrvikRatingService.h"
#include "remote/IRemoteConfigService.h"
#include "ui/rateus/IRateUsService.h"

namespace app {

// Logs "<interface> is not built yet" the first time the stand-in is used.
class NotBuiltYet {
 protected:
  explicit NotBuiltYet(const char* name) : name_(name) {}
  void Say() const {
    if (said_) return;
    said_ = true;
    engine::LogInfo(std::string(name_) + " is not built yet");
  }

 private:
  const char* name_;
  mutable bool said_ = false;
};

class NullAdsService final : public BW::Ads::IAdsService, NotBuiltYet {
 public:
  NullAdsService() : NotBuiltYet("IAdsService") {}
  void Init() override { Say(); }
  engine::Task<BW::Ads::AdCallbackResult> ShowInterstitial(std::string) override { co_return NoAd(); }
  engine::Task<BW::Ads::AdCallbackResult> ShowRewardedVideo(std::string) override { co_return NoAd(); }
  BW::Utilities::CompositeBool& BannerVisibility() override { return banner_; }
  float GetBannerHeight() override { return 0; }

 private:
  BW::Ads::AdCallbackResult NoAd() const {
    Say();
    BW::Ads::AdCallbackResult result;
    result.Success = false;
    return result;
  }
  BW::Utilities::CompositeBool banner_;
};

class NullAnalyticsService final : public BW::Analytics::IAnalyticsService, NotBuiltYet {
 public:
  NullAnalyticsService() : NotBuiltYet("IAnalyticsService") {}
  std::shared_ptr<BW::Analytics::IAnalyticsTracker> Tracker() override { return Drop<std::shared_ptr<BW::Analytics::IAnalyticsTracker>>(); }
  BW::Analytics::AnalyticsSession& Session() override { throw std::logic_error("IAnalyticsService is not built yet: no session"); }
  void Initialize() override { Say(); }
  void TrackRevenue(const BW::Analytics::AdShowInfo&) override { Say(); }
  void TrackAdNotShown(const BW::Analytics::AdFailInfo&) override { Say(); }
  void TrackLevelStart(const BW::Gameplay::IGameModel&) override { Say(); }
  void TrackLevelFinish(const BW::Gameplay::IGameModel&, std::int32_t, std::int32_t, std::int32_t) override { Say(); }
  void TrackRestart(const BW::Gameplay::IGameModel&) override { Say(); }
  void TrackHintUse(const BW::Gameplay::IGameModel&, BW::Gameplay::HintType) override { Say(); }
  void TrackRateUsShow(std::int32_t) override { Say(); }
  void TrackRateUsSend(std::int32_t, std::int32_t) override { Say(); }
  void SetMovesCount(std::int32_t) override { Say(); }
  void TrackShopOpen() override { Say(); }
  void TrackShopAddCoins(std::int32_t, BW::Analytics::AdCoinsPlacement) override { Say(); }
  void TrackShopBuyProduct(const BW::Analytics::ShopItem&) override { Say(); }
  void TrackMoneyboxShow(std::int32_t, std::int32_t, const BW::Gameplay::IGameModel&) override { Say(); }
  void TrackMoneyboxMultiplyTap(float, std::int32_t, std::int32_t, const BW::Gameplay::IGameModel&) override { Say(); }
  void TrackSafeShow(const BW::Analytics::SafeParamsProvider&, const BW::Analytics::GameModelParamsProvider&) override { Say(); }
  void TrackSafeOpenBox(std::int32_t, const BW::Analytics::SafeParamsProvider&, const BW::Analytics::GameModelParamsProvider&) override {
    Say();
  }
  void TrackSafeAddKeys(const BW::Analytics::SafeParamsProvider&, const BW::Analytics::GameModelParamsProvider&) override { Say(); }
  void TrackSafeFinish(const BW::Analytics::SafeParamsProvider&, const BW::Analytics::GameModelParamsProvider&) override { Say(); }
  void TrackRatingShow(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override { Say(); }
  void TrackRatingResultsShow(std::int32_t, std::int32_t, std::int32_t, BW::Analytics::LeagueChangeStatus) override { Say(); }

 private:
  template <class T>
  T Drop() {
    Say();
    return T{};
  }
};

// Until the remote config arrives, the switches read here are the shipped ones: the camera's bump
// is on, every other flag off and every number 0.
class ShippedRemoteValues final : public BW::Remote::IRemoteConfigProvider {
 public:
  engine::Task<> Initialize() override { co_return; }
  bool GetBool(std::string_view key) override { return key == "camera_bump_enabled"; }
  std::int32_t GetInt(std::string_view) override { return 0; }
  std::int64_t GetLong(std::string_view) override { return 0; }
  float GetFloat(std::string_view) override { return 0; }
  std::string GetString(std::string_view) override { return {}; }
};

class NullRemoteConfigService final : public BW::Remote::IRemoteConfigService, NotBuiltYet {
 public:
  NullRemoteConfigService() : NotBuiltYet("IRemoteConfigService") {}
  engine::Task<> Initialize() override {
    Say();
    co_return;
  }
  BW::Remote::RemoteValues& GetRemoteValues() override {
    Say();
    return values_;
  }

 private:
  BW::Remote::RemoteValues values_{std::make_shared<ShippedRemoteValues>()};
};

// Every wallet is an empty counter for this run.
class NullWalletService final : public BW::Economy::IWalletService, NotBuiltYet {
 public:
  NullWalletService() : NotBuiltYet("IWalletService") {}
  std::shared_ptr<BW::Economy::IWallet> GetByKey(std::string_view key) override {
    Say();
    auto& wallet = wallets_[std::string(key)];
    if (!wallet) wallet = std::make_shared<Wallet>(std::string(key));
    return wallet;
  }
  bool EnoughFunds(const BW::Economy::PaymentValue& price) override { return GetByKey(price.WalletKey)->Count() >= price.Amount; }
  bool ProcessTransaction(const BW::Economy::Offer& offer) override {
    TransactionFailed.Raise(offer);
    return false;
  }
  std::shared_ptr<BW::Economy::IWallet> Coins() override { return GetByKey("coins"); }
  std::vector<std::shared_ptr<BW::Economy::IWallet>> SafeAwards() override { return {}; }
  bool IsRewardedAdWallet(std::string_view) override { return false; }

 private:
  class Wallet final : public BW::Economy::IWallet {
   public:
    explicit Wallet(std::string key) : key_(std::move(key)) {}
    const std::string& Key() const override { return key_; }
    std::int32_t Count() const override { return count_; }
    engine::Signal<>& CountChanged() override { return changed_; }
    void Add(std::int32_t count) override { Set(count_ + count); }
    void Remove(std::int32_t count) override { Set(count_ - count); }
    void Set(std::int32_t count) override {
      count_ = count;
      changed_.Raise();
    }

   private:
    std::string key_;
    std::int32_t count_ = 0;
    engine::Signal<> changed_;
  };
  std::map<std::string, std::shared_ptr<Wallet>, std::less<>> wallets_;
};

class NullKeyAvailabilityService final : public BW::Economy::IKeyAvailabilityService, NotBuiltYet {
 public:
  NullKeyAvailabilityService() : NotBuiltYet("IKeyAvailabilityService") {}
  bool CanCreate(int) const override { return Off(); }
  bool IsUnlocked(int) const override { return Off(); }
  void CollectKey(int) override { Say(); }

 private:
  bool Off() const {
    Say();
    return false;
  }
};

class NullKeyDeposit final : public BW::Economy::IKeyDeposit, NotBuiltYet {
 public:
  NullKeyDeposit() : NotBuiltYet("IKeyDeposit") {}
  std::int32_t Capacity() const override { return 3; }
  bool IsEnabled() const override {
    Say();
    return false;
  }
  bool IsFull() const override { return false; }
  std::int32_t Count() const override { return 0; }
  void Add(std::int32_t) override { Say(); }
};

class NullPiggyBankService final : public BW::Economy::IPiggyBankService, NotBuiltYet {
 public:
  NullPiggyBankService() : NotBuiltYet("IPiggyBankService") {}
  BW::Economy::IPiggyBankModel& Model() override { return model_; }
  const BW::Economy::PiggyBankSettings& Settings() const override { return settings_; }
  void AddCoins(bool) override { Say(); }
  void Break() override { Say(); }
  void ProcessOnStart() override { Say(); }

 private:
  class EmptyBank final : public BW::Economy::IPiggyBankModel {
   public:
    std::int32_t Coins() const override { return 0; }
    std::int32_t Stars() const override { return 0; }
    std::int32_t Capacity() const override { return 100; }
    bool IsFirstTime() const override { return true; }
  };
  EmptyBank model_;
  BW::Economy::PiggyBankSettings settings_;
};

class NullContentBarService final : public BW::Economy::IContentBarService, NotBuiltYet {
 public:
  NullContentBarService() : NotBuiltYet("IContentBarService") {}
  void Trigger(int, engine::Node*, engine::Node*) override { Say(); }
};

class NullShopMarkersService final : public BW::Economy::IShopMarkersService, NotBuiltYet {
 public:
  NullShopMarkersService() : NotBuiltYet("IShopMarkersService") {}
  void DismissIconMarker() override { Say(); }
};

class NullSafeService final : public BW::Economy::ISafeService, NotBuiltYet {
 public:
  NullSafeService() : NotBuiltYet("ISafeService") {}
  void ProcessOnStart() override { Say(); }
};

class NullOrvikRatingService final : public BW::Rating::IOrvikRatingService, NotBuiltYet {
 public:
  NullOrvikRatingService() : NotBuiltYet("IOrvikRatingService") {}
  bool IsActive() const override {
    Say();
    return false;
  }
  void Init() override { Say(); }
  void NotifyLevelCompleted() override { Say(); }
  engine::Task<> ProcessRatingResults() override {
    Say();
    co_return;
  }
  engine::Task<> ProcessOnStart() override {
    Say();
    co_return;
  }
  void AddPlayerScore(std::int32_t, bool) override { Say(); }
};

class NullRateUsService final : public BW::Ui::IRateUsService, NotBuiltYet {
 public:
  NullRateUsService() : NotBuiltYet("IRateUsService") {}
  void TryShowRateUs(std::function<void()> onResult) override {
    Say();
    if (onResult) onResult();
  }
};

}  // namespace app
