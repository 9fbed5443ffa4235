#pragma once
// Bound until the ads controller and the ad network SDK are built. Each says once that it is not
// built; the controller keeps the flags it is given (so the privacy flow can be checked), never
// initialises and answers the overrides as an uninitialised controller does.

#include <string>

#include "ads/IAdSdk.h"
#include "ads/AdsControllerSetup.h"
#include "utilities/logging/DevLog.h"

namespace BW::Ads {

class NullAdsController final : public Setup::IAdsControllerSetup {
 public:
  struct Flags {
    bool hasUserConsent = false;
    bool doNotSell = false;
    bool ageRestricted = false;
    std::uint32_t retentionDay = 0;
    std::int32_t gameProgress = 0;
  };

  void SetRetentionDay(std::uint32_t day) override { flags_.retentionDay = day; }
  void SetGameProgress(std::int32_t progress) override { flags_.gameProgress = progress; }
  void SetHasUserConsent(bool consent) override { flags_.hasUserConsent = consent; }
  void SetDoNotSell(bool doNotSell) override { flags_.doNotSell = doNotSell; }
  void SetIsAgeRestrictedUser(bool ageRestricted) override { flags_.ageRestricted = ageRestricted; }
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
  const Flags& Current() const { return flags_; }

 private:
  Flags flags_;
};

// Keeps the switches in memory; every launch is retention day 0.
class NullAdSdk final : public IAdSdk {
 public:
  bool IsVerboseLoggingEnabled() const override { return verbose_; }
  void SetVerboseLogging(bool enabled) override { verbose_ = enabled; }
  void SetUserId(const std::string& userId) override { userId_ = userId; }
  std::uint32_t UpdateRetentionDay(const engine::DateTime&) override {
    if (!announced_) {
      announced_ = true;
      Utilities::DevLog::Warn(Utilities::LogCategory::Ads, "IAdSdk is not built yet");
    }
    return 0;
  }
  const std::string& UserId() const { return userId_; }

 private:
  bool verbose_ = false;
  bool announced_ = false;
  std::string userId_;
};

}  // namespace BW::Ads
