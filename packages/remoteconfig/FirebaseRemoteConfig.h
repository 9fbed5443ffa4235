#pragma once
// The app's wrapper over the remote-config SDK: fetch settings and defaults first, then one
// fetch-and-activate that the start-up waits for only so long (the fetch itself goes on and is
// handled when it ends). RemoteConfigChanged is raised when the defaults are set and after every
// fetch-and-activate that did not fail, whether or not a value changed.
//
// Typed reads never wrap or coerce: a value that is not of the kind asked for (a 64-bit number or a
// fraction read as an int, a text read as a number) is reported once per activation with its key,
// and the defaults file's value is read instead. Main thread only.

#include <memory>
#include <set>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Signal.h"
#include "remoteconfig/Helper.h"
#include "remoteconfig/IRemoteConfigValues.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "utilities/logging/LogCategory.h"

namespace BW::RemoteConfig::Firebase {

class FirebaseRemoteConfig final : public IRemoteConfigValues {
 public:
  static inline const Utilities::LogCategory LogCategory{"FirebaseRemoteConfig"};

  explicit FirebaseRemoteConfig(std::shared_ptr<sdk::remoteconfig::RemoteConfig> config);

  engine::Signal<> RemoteConfigChanged;

  // Ends after the settings and defaults are in place and the first fetch has ended or
  // `fetchTimeoutSeconds` of frame time have passed, whichever comes first.
  engine::Task<> InitializeAndWaitConfigFetching(sdk::remoteconfig::ConfigSettings configSettings, Defaults defaults,
                                                 double fetchTimeoutSeconds);
  engine::Task<> FetchRemotes();
  engine::Task<> SetupDefaults(Defaults defaults);
  engine::Task<> SetupConfigSettings(sdk::remoteconfig::ConfigSettings configSettings);
  // True when the SDK's fetch-and-activate ended without an error.
  engine::Task<bool> FetchAndActivate();
  // Logs the values and raises RemoteConfigChanged; forgets which broken values were reported.
  void OnRemoteConfigChanged();

  bool IsInitialized() const { return isInitialized_; }
  const Defaults& DefaultValues() const { return defaults_; }

  std::int32_t GetInt(const RemoteConfigKeyInt& key) const override;
  std::int64_t GetLong(const RemoteConfigKeyLong& key) const override;
  bool GetBool(const RemoteConfigKeyBool& key) const override;
  float GetFloat(const RemoteConfigKeyFloat& key) const override;
  double GetDouble(const RemoteConfigKeyDouble& key) const override;
  std::string GetString(const RemoteConfigKeyString& key) const override;
  bool GetJsonValue(std::string_view key, const JsonParse& parse) const override;
  // The defaults file's value alone, parsed as GetJsonValue does.
  bool GetDefaultValue(std::string_view key, const JsonParse& parse) const;

 private:
  template <class T, class Read>
  T ReadTyped(std::string_view key, std::string_view kind, Read read) const;
  // Once per key until the next activation, so a value read every frame does not flood the log.
  void ReportOnce(std::string_view key, const std::string& message) const;
  bool ReadDefault(std::string_view key, const JsonParse& parse, std::string& error) const;

  std::shared_ptr<sdk::remoteconfig::RemoteConfig> config_;
  bool isInitialized_ = false;
  Defaults defaults_;
  mutable std::set<std::string, std::less<>> reported_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace BW::RemoteConfig::Firebase
