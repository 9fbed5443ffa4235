#pragma once
// The service menu's switch "update the remote config once per day", kept in the engine's store.
// Only the menu reads and sets it; the fetch does not consult it.

#include "engine/prefs/IPreferences.h"

namespace BW::RemoteConfig {

struct RemoteConfigDebugPersistence {
  static constexpr const char* UPDATE_CONFIG_ONCE_PER_DAY_SAVE_KEY = "debug_update_remote_config_once_per_day";

  // True unless the stored int is 0; a missing key reads as true.
  static bool IsRemoteConfigOncePerDay(const engine::IPreferences& store) {
    return store.GetInt(UPDATE_CONFIG_ONCE_PER_DAY_SAVE_KEY, 1) != 0;
  }
  static void SetRemoteConfigOncePerDay(engine::IPreferences& store, bool value) {
    store.SetInt(UPDATE_CONFIG_ONCE_PER_DAY_SAVE_KEY, value ? 1 : 0);
    store.Save();
  }
};

}  // namespace BW::RemoteConfig
