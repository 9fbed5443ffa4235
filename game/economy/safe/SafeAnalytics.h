#pragma once
// The safe visit's analytics events, each with the safe's parameters and those of the level loaded
// last. Without an analytics service or a loaded level nothing is sent.

#include <functional>
#include <memory>

#include "analytics/IAnalyticsService.h"
#include "economy/IWalletService.h"
#include "economy/SafeState.h"
#include "gameplay/IGameModel.h"

namespace BW::Economy {

class SafeAnalytics {
 public:
  using LastModel = std::function<std::shared_ptr<Gameplay::IGameModel>()>;

  SafeAnalytics(std::shared_ptr<Analytics::IAnalyticsService> analytics, std::shared_ptr<IWalletService> wallets,
                LastModel lastModel)
      : analytics_(std::move(analytics)), wallets_(std::move(wallets)), lastModel_(std::move(lastModel)) {}

  void Show(const SafeState& state);     // "safe_show"
  void Finish(const SafeState& state);   // "safe_finish"
  void AddKeys(const SafeState& state);  // "safe_add_keys"
  // "safe_open_box", its "box_value" 1-3 by the place's hit counter.
  void TrackSafeOpenBox(const SafeState& state, const SafeAwardValue& award);

 private:
  void Send(const std::function<void(Analytics::IAnalyticsService&, const Gameplay::IGameModel&)>& send);

  std::shared_ptr<Analytics::IAnalyticsService> analytics_;
  std::shared_ptr<IWalletService> wallets_;
  LastModel lastModel_;
};

}  // namespace BW::Economy
