#pragma once
// The rewarded waterfall for one main rewarded unit without postbid: the postbid rewarded unit when
// flagged, the main rewarded unit loaded under the time limit and shown, then by the flags the
// reserve rewarded unit and the postbid, main (or double) and reserve interstitials, stopping at the
// first show that counts as successful: a real success or a dismissal (the requester tells them
// apart by the result). The callback runs while the busy area is still held, so a request made from
// inside it is refused as busy.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdUnits.h"
#include "ads/AdsTimeoutSource.h"
#include "ads/DoubleInterstitialCommand.h"
#include "ads/IShowAdsCommand.h"
#include "ads/MonetizationAreaHandling.h"

namespace BW::Ads {

namespace Tools {
class MultiUnitSelection;
}

// Whether the engine reports the internet as reachable; an empty function counts as reachable.
using InternetReachability = std::function<bool()>;

class RewardedCommand : public IShowAdsCommand {
 public:
  enum class Step : std::int32_t {
    ShowPostbidRewarded = 0,
    LoadMainRewarded = 1,
    ShowMainRewarded = 2,
    ShowReserveRewarded = 3,
    ShowPostbidInterstitial = 4,
    ShowMainInterstitial = 5,
    ShowReserveInterstitial = 6,
    ShowDoubleInterstitialSubstep = 7,
  };
  enum class StrategyFlags : std::int32_t {
    None = 0,
    FallbackToReserve = 1,
    FallbackToInterstitials = 2,
    UsePostbid = 4,
    UseDoubleInterstitials = 8,
  };

  // Implemented by the ads controller.
  class IListener {
   public:
    virtual ~IListener() = default;
    // A wait for the main rewarded fill begins.
    virtual void OnLoadStarted() = 0;
    // That wait is over.
    virtual void OnLoadEnded() = 0;
    // An ad is about to be shown; at most once per command.
    virtual void OnWillShow(const std::string& placement) = 0;
    // The command ended without a successful show.
    virtual void OnFail(const std::string& placement, const AdCallbackResult& result) = 0;
    // The command ended with a successful show (shown or dismissed).
    virtual void OnSuccess(const std::string& placement, Providers::IAdUnit* unit, const AdCallbackResult& result) = 0;
    virtual void OnStepStarted(Step step, Providers::IAdUnit* unit) = 0;
    // One load or show failed.
    virtual void OnError(const std::string& placement, Ad format, Providers::IAdUnit* unit,
                         const AdFailure& failure) = 0;
  };

  // `timeoutSpan`: the load limit in seconds of scaled time; none waits for a fill without limit.
  RewardedCommand(const AdUnits& adUnits, IListener& listener, AdsTimeoutSource& timeoutController,
                  IMonetizationAreaHandling& monetizationAreaHandling, std::optional<double> timeoutSpan,
                  std::string placement, StrategyFlags strategy, ShowAdsCallback callback,
                  InternetReachability internetReachable = {});

  engine::Task<> Execute() override;
  virtual engine::Task<> FallBackToDoubleInterstitial();
  virtual bool CanFallbackToInterstitial(AdChannel channel) const;

  bool IsAllowed(StrategyFlags condition) const;
  static bool IsSuccessfulShow(const AdCallbackResult& result) { return result.Success || result.IsDismissed(); }
  void ReportWillShow();
  // A successful recovery becomes the result; a failed one leaves it.
  void TryRecover(const AdCallbackResult& recovery, Providers::IAdUnit* unit);

  const AdCallbackResult& Result() const { return result_; }
  Providers::IAdUnit* ResultUnit() const { return resultUnit_; }

 protected:
  const std::string& Placement() const { return placement_; }
  StrategyFlags Strategy() const { return strategy_; }

 private:
  engine::Task<> PostbidShow(std::shared_ptr<Providers::IRewardedAdUnit> unit);
  engine::Task<> MainLoad(std::shared_ptr<Providers::IRewardedAdUnit> unit);
  engine::Task<AdCallbackResult> Load(std::shared_ptr<Providers::IRewardedAdUnit> unit);
  engine::Task<> MainShow(std::shared_ptr<Providers::IRewardedAdUnit> unit);
  engine::Task<AdCallbackResult> Show(std::shared_ptr<Providers::IFullscreenAdUnit> unit);
  // Announces the step and shows the unit as a recovery.
  engine::Task<> FallBackStep(Step step, std::shared_ptr<Providers::IFullscreenAdUnit> unit);

  const AdUnits& adUnits_;
  IListener& listener_;
  AdsTimeoutSource& timeoutController_;
  IMonetizationAreaHandling& monetizationAreaHandling_;
  std::optional<double> timeoutSpan_;
  std::string placement_;
  StrategyFlags strategy_;
  ShowAdsCallback callback_;
  InternetReachability internetReachable_;
  bool haveReportedWillShow_ = false;
  AdCallbackResult result_;
  Providers::IAdUnit* resultUnit_ = nullptr;
};

template <>
inline constexpr bool kIsCommandFlags<RewardedCommand::StrategyFlags> = true;

namespace Commands {

// The end of every rewarded command: its log line and OnSuccess for a successful show, else OnFail.
void ReportRewardedEnd(RewardedCommand::IListener& listener, const std::string& placement, Providers::IAdUnit* unit,
                       const AdCallbackResult& result);
// The recovery log line; true when the recovery counts as a successful show.
bool ReportRecovery(const AdCallbackResult& recovery, const std::string& placement, const Providers::IAdUnit* unit);

// What a rewarded command with a double-interstitial fallback does as the inner double command's
// listener: the curtain goes to the controller, the steps and errors to the rewarded listener, and
// the unit of the last completed step is kept for the recovery.
class DoubleInterstitialFallbackRelay : public DoubleInterstitialCommand::IListener {
 public:
  DoubleInterstitialFallbackRelay(RewardedCommand::IListener& rewardedListener,
                                  DoubleInterstitialCommand::IListener& doubleInterstitialListener)
      : rewardedListener_(rewardedListener), doubleInterstitialListener_(doubleInterstitialListener) {}

  void SetCurtain(bool enable) override;
  void OnStepStarted(DoubleInterstitialCommand::Step step, Providers::IAdUnit* unit) override;
  void OnStepCompleted(DoubleInterstitialCommand::Step step, Providers::IAdUnit* unit,
                       const AdCallbackResult& result) override;
  void OnError(const std::string& placement, Providers::IAdUnit* unit, const AdFailure& failure) override;
  void OnComplete(const std::string& placement, const AdCallbackResult& first, const AdCallbackResult& second) override;

 protected:
  // The single-unit double command while every group it reads holds at most one candidate, else the
  // multi-unit one (for a rewarded request).
  std::unique_ptr<IShowAdsCommand> BuildDoubleInterstitialCommand(
      const AdUnits& adUnits, Tools::MultiUnitSelection& multiUnits, IMonetizationAreaHandling& monetizationAreaHandling,
      const std::string& placement, RewardedCommand::StrategyFlags strategy,
      InterstitialCommand::StrategyFlags doubleInterstitialStrategy, ShowAdsCallback callback);

  RewardedCommand::IListener& rewardedListener_;
  DoubleInterstitialCommand::IListener& doubleInterstitialListener_;
  Providers::IAdUnit* lastAttemptedInterUnit_ = nullptr;
};

}  // namespace Commands

// A rewarded command whose main interstitial fallback is a double interstitial. Nothing in the game
// builds it; the controller never sets UseDoubleInterstitials.
class RewardedWithDoubleInterstitialFallbackCommand final : public RewardedCommand,
                                                            public Commands::DoubleInterstitialFallbackRelay {
 public:
  RewardedWithDoubleInterstitialFallbackCommand(const AdUnits& adUnits, Tools::MultiUnitSelection& multiUnits,
                                                RewardedCommand::IListener& listener,
                                                DoubleInterstitialCommand::IListener& doubleInterstitialListener,
                                                AdsTimeoutSource& timeoutController,
                                                IMonetizationAreaHandling& monetizationAreaHandling,
                                                std::optional<double> timeoutSpan, std::string placement,
                                                StrategyFlags strategy,
                                                InterstitialCommand::StrategyFlags doubleInterstitialStrategy,
                                                ShowAdsCallback callback, InternetReachability internetReachable = {});

  engine::Task<> FallBackToDoubleInterstitial() override;
  bool CanFallbackToInterstitial(AdChannel channel) const override;

 private:
  std::unique_ptr<IShowAdsCommand> doubleInterstitialCommand_;
};

}  // namespace BW::Ads
