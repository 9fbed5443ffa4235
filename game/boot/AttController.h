#pragma once
// The app-tracking prompt of the privacy flow. The start-up does not call it; on the desktop the
// status stays "not determined", so a request would wait for an answer that never comes.

#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "sdk/tracking/TrackingAuthorization.h"

namespace BW::Boot {

class AttController {
 public:
  static constexpr std::int32_t ATT_TRACKING_MANAGER_AUTHORIZATION_STATUS_NOT_DETERMINED = 0;
  static constexpr std::int32_t ATT_TRACKING_MANAGER_AUTHORIZATION_STATUS_AUTHORIZED = 3;

  explicit AttController(std::shared_ptr<sdk::tracking::ITrackingAuthorization> tracking)
      : tracking_(std::move(tracking)) {}

  bool IsAttAlreadySeen() const;
  engine::Task<> ProcessAttRequest();
  engine::Task<> RequestTrackingAuthorization();
  static bool IsAppOnMac() { return false; }

  bool IsAttShowedThisSession = false;
  bool IsAttAcceptedThisSession = false;
  bool IsAttDeclinedThisSession = false;

 private:
  std::shared_ptr<sdk::tracking::ITrackingAuthorization> tracking_;
};

}  // namespace BW::Boot
