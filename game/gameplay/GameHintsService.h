#pragma once
// The hint button's two kinds of help: the direction arrow and the level skip. Both are paid from
// the "direction_hint" wallet; with the wallet empty, one hint is bought first, for coins when the
// remote price is above 0, otherwise with a rewarded ad. Nothing is paid while the level cannot take
// the hint (not yet started, already finished, or disposed); a hint bought for a level that ended
// meanwhile stays in the wallet.
// The coin price is read once, when the service is created.

#include <memory>

#include "engine/async/Task.h"
#include "gameplay/HintSettings.h"

namespace BW::Ads {
class IAdsService;
}
namespace BW::Analytics {
class IAnalyticsService;
}
namespace BW::Economy {
class IWalletService;
}
namespace BW::Remote {
class IRemoteConfigService;
}

namespace BW::Gameplay {

class IGameModel;

class GameHintsService {
 public:
  GameHintsService(std::shared_ptr<Ads::IAdsService> ads, std::shared_ptr<Analytics::IAnalyticsService> analytics,
                   std::shared_ptr<Economy::IWalletService> wallets,
                   std::shared_ptr<Remote::IRemoteConfigService> remoteConfig);

  // The direction hint can be bought for coins.
  bool IsDirectionHintForCoins() const { return directionSettings_.Offer.has_value(); }
  // The coin price of one hint, 0 when hints are bought with ads.
  std::int32_t DirectionHintPrice() const;

  // Starts the direction-hint flow and returns at once; the arrow turns on when a hint was paid.
  void UseDirectionHint(std::shared_ptr<IGameModel> model);
  // Starts the level-skip flow and returns at once; the level completes when a hint was paid.
  void UseSkipLevel(std::shared_ptr<IGameModel> model);

  // True when a hint was paid for the model: one from the wallet, bought first when it is empty.
  engine::Task<bool> UseHint(std::shared_ptr<IGameModel> model, HintSettings settings);
  // True when a hint was bought into the wallet (coins, or an ad when there is no coin offer).
  engine::Task<bool> BuyHint(HintSettings settings);
  // True when a rewarded ad was watched to its reward, which adds one hint.
  engine::Task<bool> BuyForAd(HintSettings settings);

  // The model is in play and can take a hint now.
  static bool CanTakeHint(const IGameModel& model);

 private:
  engine::Task<> RunDirectionHint(std::shared_ptr<IGameModel> model);
  engine::Task<> RunSkipLevel(std::shared_ptr<IGameModel> model);

  std::shared_ptr<Ads::IAdsService> ads_;
  std::shared_ptr<Analytics::IAnalyticsService> analytics_;
  HintSettings directionSettings_;
  HintSettings skipLevelSettings_;
  std::shared_ptr<Economy::IWalletService> wallets_;
};

}  // namespace BW::Gameplay
