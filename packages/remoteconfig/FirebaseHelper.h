#pragma once
// The fetch settings every app of ours gives the remote-config SDK.

#include <functional>

#include "sdk/remoteconfig/RemoteConfig.h"

namespace BW::RemoteConfig::Firebase {

struct Helper {
  static constexpr int FIREBASE_DEFAULT_MINIMUM_FETCH_INTERVAL_IN_HOURS = 12;

  // No time-out of the SDK's own; at most one fetch from the source per 12 hours.
  static sdk::remoteconfig::ConfigSettings DefaultPerAppRemoteConfigSettings() {
    return {0, static_cast<std::uint64_t>(FIREBASE_DEFAULT_MINIMUM_FETCH_INTERVAL_IN_HOURS) * 60 * 60 * 1000};
  }
  static std::function<sdk::remoteconfig::ConfigSettings()> DefaultPerAppRemoteConfigSettingsProvider() {
    return [] { return DefaultPerAppRemoteConfigSettings(); };
  }
};

}  // namespace BW::RemoteConfig::Firebase
