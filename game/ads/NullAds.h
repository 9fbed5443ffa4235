/*
 * Inert versions of the two ads interfaces, so callers can run their usual ads paths with no
 * network behind them. Requests that carry a callback are answered at once, inside the call, and
 * nothing is queued for later. Most setters drop their argument, but the privacy flags, retention
 * day, game progress and session reset act on real members that can be read back. The controller
 * and the SDK class share no state.
 */
#pragma once
// Bound until the app binds the ads controller and the ad network SDK. Each says that it is not
// built; the controller never initialises, answers every show NotInitialized, keeps the banner off and
// answers the overrides as an uninitialised controller does. The privacy flags it is given are kept,
// so the app can show them.

#include <optional>
#include <string>

#include "ads/AdsConditions.h"
#include "ads/IAdSdk.h"
#include "ads/IAdsController.h"
#include "ads/MonetizationAreaHandling.h"
#include "utilities/logging/DevLog.h"

namespace BW::Ads {

class NullAdsController final : public IAdsController {
 public:
  const AdUnits& Units() const override { return units_; }
  Conditions::IAdsConditions& AdsConditions() override { return conditions_; }
  IAdsSessionValues& SessionValues() override { return sessionValues_; }
  IMonetizationAreaHandling& MonetizationAreaHandling() override { return busyArea_; }
  // Null here, so a caller has to check the pointer before using it.
  Tools::AdsLoadingObserver* LoadingObserver() override { return nullptr; }
  void RegisterPlugin(std::shared_ptr<IAdsPlugin>) override {}
  void UnregisterPlugin(const std::shared_ptr<IAdsPlugin>&) override {}
  bool IsInitialized() const override { return false; }
  // Stays true even after SetIsAdsEnabled(false), which is dropped. What stops an ad is the
  // readiness answers below, not this switch.
  bool IsAdsEnabled() const override { return true; }
  void SetIsAdsEnabled(bool) override {}
  bool IsAdFormatEnabled(Ad) const override { return true; }
  Utilities::CompositeBool& IsBannerEnabled() override { return banner_; }
  const AdsControllerConfig& Config() const override { return config_; }
  void ResetSessionValues() override { sessionValues_.Reset(); }
  // The callback gets false before this call returns, so whatever it touches must be set up
  // beforehand. The config passed in is discarded, and Config() goes on returning the
  // default-constructed one.
  void Initialize(AdsControllerConfig, InitializeCallback callback) override {
    Utilities::DevLog::Warn(Utilities::LogCategory::Ads, "IAdsController is not built yet");
    if (callback) callback(false);
  }
  void ShowBanner(const std::string&) override {}
  void HideBanner() override {}
  void SetBannerRefreshRate(double) override {}
  bool IsInterstitialReady() override { return false; }
  bool IsInterstitialPossibleToShow(const std::string&) override { return false; }
  void ShowInterstitial(const std::string&, ShowCallback callback) override { NotInitialized(callback); }
  bool IsRewardedAdReady() override { return false; }
  void LoadAndShowRewardedAd(const std::string&, float, ShowCallback callback) override { NotInitialized(callback); }
  void OpenDebugMenu() override {}
  void Cheat(const std::string&) override {}
  void SetHasUserConsent(bool value) override { hasUserConsent_ = value; }
  void SetDoNotSell(bool value) override { doNotSell_ = value; }
  void EnableAd(Ad, bool) override {}
  void SyncConditions() override {}
  void SetIsAgeRestrictedUser(bool value) override { ageRestricted_ = value; }
  void SetRetentionDay(std::int32_t day) override { sessionValues_.SetRetentionDay(day); }
  void SetGameProgress(std::int32_t progress) override { sessionValues_.SetGameProgress(progress); }
  // The value is dropped and the warning is logged on each call, unlike the one-time notice in
  // UpdateRetentionDay.
  void OverrideAutoRetry(bool) override {
    Utilities::DevLog::Warn(Utilities::LogCategory::Ads, "Can't override auto retry before init.");
  }
  void OverrideRetryDelay(float, float) override {
    Utilities::DevLog::Warn(Utilities::LogCategory::Ads, "Can't override retry delay before init.");
  }
  bool IsAdsBusy() const override { return false; }
  // Refuses with a reason text, the same one CanShowAdUnit gives, whatever unit is asked about.
  std::pair<bool, std::string> CanLoadAdUnit(const Providers::IAdUnit&) override { return {false, kNotBuilt}; }
  std::pair<bool, std::string> CanShowAdUnit(const Providers::IAdUnit&, const Tools::AdShowContext&) override {
    return {false, kNotBuilt};
  }

  // Unset until the boot has given them.
  std::optional<bool> HasUserConsent() const { return hasUserConsent_; }
  std::optional<bool> DoNotSell() const { return doNotSell_; }
  std::optional<bool> IsAgeRestrictedUser() const { return ageRestricted_; }

 private:
  static constexpr const char* kNotBuilt = "The ads controller is not built yet.";
  // Shared answer of both show methods. The failure still goes through the callback, so a flow
  // waiting for the ad's result can continue; an empty callback is skipped.
  static void NotInitialized(const ShowCallback& callback) {
    if (callback) callback(AdCallbackResult::Failed(AdFailureReason::NotInitialized));
  }

  AdUnits units_;
  Conditions::CompositeAdsConditions conditions_;
  // Both clocks stand still at 0.0, so the time between two readings is 0.0 - 0.0 = 0 however long
  // the game runs.
  AdsSessionValues sessionValues_{AdsClocks{[] { return 0.0; }, [] { return 0.0; }}};
  // The Ads:: prefix is needed: inside this class the plain name means the method
  // MonetizationAreaHandling(), not the type.
  Ads::MonetizationAreaHandling busyArea_;
  Utilities::CompositeBool banner_;
  AdsControllerConfig config_;
  // Optional keeps "not told yet" apart from an explicit false, for this flag and the two below.
  std::optional<bool> hasUserConsent_;
  std::optional<bool> doNotSell_;
  std::optional<bool> ageRestricted_;
};

// Keeps the verbose switch in memory and drops the user id; every launch is retention day 0.
class NullAdSdk final : public IAdSdk {
 public:
  bool IsVerboseLoggingEnabled() const override { return verbose_; }
  void SetVerboseLogging(bool enabled) override { verbose_ = enabled; }
  void SetUserId(const std::string&) override {}
  std::uint32_t UpdateRetentionDay(const engine::DateTime&) override {
    // Warns on the first call for this object and stays quiet afterwards, so repeated updates
    // don't fill the log.
    if (!announced_) {
      announced_ = true;
      Utilities::DevLog::Warn(Utilities::LogCategory::Ads, "IAdSdk is not built yet");
    }
    return 0;
  }

 private:
  bool verbose_ = false;
  bool announced_ = false;
};

}  // namespace BW::Ads
