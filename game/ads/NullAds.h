#pragma once
// Bound until the ads controller and the ad network SDK are built. Each says that it is not built;
// the controller ignores the flags, never initialises and answers the overrides as an
// uninitialised controller does. The privacy flags it is given are kept, so the app can show them.

#include <optional>
#include <string>

#include "ads/IAdSdk.h"
#include "ads/AdsControllerSetup.h"
#include "utilities/logging/DevLog.h"

namespace BW::Ads {

class NullAdsController final : public Setup::IAdsControllerSetup {
 public:
  void SetRetentionDay(std::uint32_t) override {}
  void SetGameProgress(std::int32_t) override {}
  void SetHasUserConsent(bool value) override { hasUserConsent_ = value; }
  void SetDoNotSell(bool value) override { doNotSell_ = value; }
  void SetIsAgeRestrictedUser(bool value) override { ageRestricted_ = value; }
  // Unset until the boot has given them.
  std::optional<bool> HasUserConsent() const { return hasUserConsent_; }
  std::optional<bool> DoNotSell() const { return doNotSell_; }
  std::optional<bool> IsAgeRestrictedUser() const { return ageRestricted_; }
  engine::Task<bool> InitializeAsync(Setup::AdsControllerConfig) override {
    Utilities::DevLog::Warn(Utilities::LogCategory::Ads, "IAdsController is not built yet");
    return engine::FromResult(false);
  }
  void OverrideAutoRetry(bool) override {
    Utilities::DevLog::Warn(Utilities::LogCategory::Ads, "Can't override auto retry before init.");
  }
  void OverrideRetryDelay(float, float) override {
    Utilities::DevLog::Warn(Utilities::LogCategory::Ads, "Can't override retry delay before init.");
  }

 private:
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
