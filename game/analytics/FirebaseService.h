#pragma once
// The analytics service's user properties. They wait for the consent step like every other piece
// of analytics data (the gate is the analytics backend's).

#include <memory>
#include <string>
#include <string_view>

#include "analytics/ConsentGate.h"
#include "economy/IWalletService.h"
#include "engine/core/Signal.h"
#include "sdk/analytics/AnalyticsSdk.h"

namespace BW::Analytics {

class FirebaseService {
 public:
  FirebaseService(std::shared_ptr<sdk::analytics::AnalyticsSdk> firebase, std::shared_ptr<ConsentGate> gate)
      : firebase_(std::move(firebase)), gate_(std::move(gate)) {}

  // Logs "Set user property: <name> = <value>" and sets the property.
  void SetUserProperty(std::string_view name, std::string_view value);

 private:
  std::shared_ptr<sdk::analytics::AnalyticsSdk> firebase_;
  std::shared_ptr<ConsentGate> gate_;
};

// Keeps the user property "coins" equal to the player's coins. One per game scene.
class CoinAnalyticsService {
 public:
  CoinAnalyticsService(std::shared_ptr<Economy::IWalletService> wallets, std::shared_ptr<FirebaseService> firebase);
  // Sets the property now and after every change of the coins wallet.
  void Initialize();

 private:
  void Report();
  std::shared_ptr<Economy::IWallet> wallet_;
  std::shared_ptr<FirebaseService> firebase_;
  engine::ScopedConnection changed_;
};

}  // namespace BW::Analytics
