/*
 * Spends hints, and buys them when needed, through a chain of coroutines. The two Use entry points
 * start a detached run, which awaits UseHint and acts on the model only when that yields true.
 * UseHint takes one hint from the wallet; if the wallet is empty, BuyHint first fills it with
 * coins or, through BuyForAd, with a rewarded ad. Both kinds of help share one wallet and one
 * price.
 */
#include "gameplay/GameHintsService.h"

#include "ads/IAdsService.h"
#include "analytics/IAnalyticsService.h"
#include "economy/IWalletService.h"
#include "economy/WalletKey.h"
#include "gameplay/IGameModel.h"
#include "remote/IRemoteConfigService.h"

namespace BW::Gameplay {
namespace {

constexpr const char* kHintAdPlacement = "hint_bulb";

// A price of 0 or less is no price: a negative one would pay the player for every hint.
std::optional<Economy::Offer> CoinOffer(std::int32_t price) {
  if (price <= 0) return std::nullopt;
  return Economy::Offer{{std::string(Economy::WalletKey::Coins), price},
                        {std::string(Economy::WalletKey::DirectionHint), 1}};
}

}  // namespace

// Members are initialised in the order the class declares them. wallets_ comes last there, so the
// wallet lookup still finds the parameter before it is moved away, and skipLevelSettings_ follows
// directionSettings_ because it copies from it.
GameHintsService::GameHintsService(std::shared_ptr<Ads::IAdsService> ads,
                                   std::shared_ptr<Analytics::IAnalyticsService> analytics,
                                   std::shared_ptr<Economy::IWalletService> wallets,
                                   std::shared_ptr<Remote::IRemoteConfigService> remoteConfig)
    : ads_(std::move(ads)),
      analytics_(std::move(analytics)),
      directionSettings_(HintType::Direction, kHintAdPlacement, wallets->GetByKey(Economy::WalletKey::DirectionHint),
                         CoinOffer(remoteConfig->GetRemoteValues().DirectionHintPrice())),
      skipLevelSettings_(HintType::SkipLevel, kHintAdPlacement, directionSettings_.Wallet, directionSettings_.Offer),
      wallets_(std::move(wallets)) {}

std::int32_t GameHintsService::DirectionHintPrice() const {
  return directionSettings_.Offer ? directionSettings_.Offer->Price.Amount : 0;
}

bool GameHintsService::CanTakeHint(const IGameModel& model) {
  return !model.Cancellation().IsCancellationRequested() && model.ResultType() == GameResultType::Started;
}

// The coroutine holds its own shared pointer to the model, which keeps the model alive while an ad
// plays.
void GameHintsService::UseDirectionHint(std::shared_ptr<IGameModel> model) { RunDirectionHint(std::move(model)).Forget(); }

void GameHintsService::UseSkipLevel(std::shared_ptr<IGameModel> model) { RunSkipLevel(std::move(model)).Forget(); }

engine::Task<> GameHintsService::RunDirectionHint(std::shared_ptr<IGameModel> model) {
  auto use = UseHint(model, directionSettings_);
  const bool used = co_await use;
  if (used) model->ActivateDirectionHint();
}

engine::Task<> GameHintsService::RunSkipLevel(std::shared_ptr<IGameModel> model) {
  auto use = UseHint(model, skipLevelSettings_);
  const bool used = co_await use;
  if (used) model->Solve();
}

engine::Task<bool> GameHintsService::UseHint(std::shared_ptr<IGameModel> model, HintSettings settings) {
  if (!model || !CanTakeHint(*model)) co_return false;
  if (settings.Wallet->Count() <= 0) {
    auto buy = BuyHint(settings);
    const bool bought = co_await buy;
    if (!bought) co_return false;
    // The level may have ended while the ad played; the bought hint then waits in the wallet.
    if (!CanTakeHint(*model)) co_return false;
  }
  // A bought hint passes through the wallet too, so the count goes 0, 1, 0. No wait lies between
  // the last level check and this line, so that check still holds.
  settings.Wallet->Remove(1);
  analytics_->TrackHintUse(*model, settings.HintType);
  co_return true;
}

engine::Task<bool> GameHintsService::BuyHint(HintSettings settings) {
  // A refused coin payment ends the flow with false; it does not fall back to an ad.
  if (settings.Offer) co_return wallets_->ProcessTransaction(*settings.Offer);
  auto ad = BuyForAd(std::move(settings));
  co_return co_await ad;
}

engine::Task<bool> GameHintsService::BuyForAd(HintSettings settings) {
  auto show = ads_->ShowRewardedVideo(settings.AdPlacement);
  const Ads::AdCallbackResult result = co_await show;
  if (result.Success) settings.Wallet->Add(1);
  co_return result.Success;
}

}  // namespace BW::Gameplay
