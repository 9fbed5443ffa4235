#pragma once
// Remote values read by typed key. A value of the wrong kind is never converted into something
// else: the reader reports it with its key and answers the default's value instead.

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "remoteconfig/RemoteConfigKeys.h"

namespace BW::RemoteConfig {

// Reads one JSON value into the caller's record; false with a reason when it does not fit.
using JsonParse = std::function<bool(const nlohmann::json& value, std::string& error)>;

class IRemoteConfigValues {
 public:
  virtual ~IRemoteConfigValues() = default;

  virtual std::int32_t GetInt(const RemoteConfigKeyInt& key) const = 0;
  virtual std::int64_t GetLong(const RemoteConfigKeyLong& key) const = 0;
  virtual bool GetBool(const RemoteConfigKeyBool& key) const = 0;
  virtual float GetFloat(const RemoteConfigKeyFloat& key) const = 0;
  virtual double GetDouble(const RemoteConfigKeyDouble& key) const = 0;
  virtual std::string GetString(const RemoteConfigKeyString& key) const = 0;
  // The value's text parsed as JSON and handed to `parse`; when either fails, a warning, and the
  // defaults file's value goes the same way. False when neither could be read.
  virtual bool GetJsonValue(std::string_view key, const JsonParse& parse) const = 0;
};

}  // namespace BW::RemoteConfig
