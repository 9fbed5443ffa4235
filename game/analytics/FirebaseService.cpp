/*
 * Sends user properties to the SDK through the consent gate, and mirrors the coins wallet into one
 * of them by reporting once at start and again on each change signal.
 */
#include "analytics/FirebaseService.h"

#include "utilities/logging/DevLog.h"

namespace BW::Analytics {

void FirebaseService::SetUserProperty(std::string_view name, std::string_view value) {
  Utilities::DevLog::Info(Utilities::LogCategory::Analytics,
                          "Set user property: " + std::string(name) + " = " + std::string(value));
  // The closure owns copies of both strings and shares the SDK object, because the views may no
  // longer be valid when the gate runs it.
  gate_->Send("user property " + std::string(name),
              [firebase = firebase_, name = std::string(name), value = std::string(value)] {
                firebase->SetUserProperty(name, value);
              });
}

CoinAnalyticsService::CoinAnalyticsService(std::shared_ptr<Economy::IWalletService> wallets,
                                           std::shared_ptr<FirebaseService> firebase)
    : wallet_(wallets->Coins()), firebase_(std::move(firebase)) {}

void CoinAnalyticsService::Initialize() {
  Report();
  changed_ = wallet_->CountChanged().Connect([this] { Report(); });
}

void CoinAnalyticsService::Report() { firebase_->SetUserProperty("coins", std::to_string(wallet_->Count())); }

}  // namespace BW::Analytics
