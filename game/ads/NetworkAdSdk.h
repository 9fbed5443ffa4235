#pragma once
// The ad network SDK as the boot sets it: its verbose switch and user id go to the mediation
// network, and the retention day is the ads library's record in the player's preferences.

#include <memory>

#include "ads/IAdSdk.h"
#include "engine/prefs/IPreferences.h"
#include "sdk/mediation/SimMediationSdk.h"

namespace BW::Ads {

class NetworkAdSdk final : public IAdSdk {
 public:
  NetworkAdSdk(std::shared_ptr<sdk::mediation::SimMediationSdk> network, std::shared_ptr<engine::IPreferences> preferences)
      : network_(std::move(network)), preferences_(std::move(preferences)) {}

  bool IsVerboseLoggingEnabled() const override { return network_->IsVerboseLoggingEnabled(); }
  void SetVerboseLogging(bool enabled) override { network_->SetVerboseLogging(enabled); }
  void SetUserId(const std::string& userId) override { network_->SetUserId(userId); }
  std::uint32_t UpdateRetentionDay(const engine::DateTime& now) override;

 private:
  std::shared_ptr<sdk::mediation::SimMediationSdk> network_;
  std::shared_ptr<engine::IPreferences> preferences_;
};

}  // namespace BW::Ads
