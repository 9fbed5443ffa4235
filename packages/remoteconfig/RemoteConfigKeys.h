#pragma once
// Typed remote keys: the key text with the type it is read as, so a reader cannot ask for an int
// under a key it meant as a bool without saying so.

#include <cstdint>
#include <string>

namespace BW::RemoteConfig {

template <class T>
struct IRemoteConfigKeyed {
  using Value = T;
};

template <class T>
struct RemoteConfigKey : IRemoteConfigKeyed<T> {
  explicit RemoteConfigKey(std::string rawValue) : RawValue(std::move(rawValue)) {}
  std::string RawValue;
};

using RemoteConfigKeyBool = RemoteConfigKey<bool>;
using RemoteConfigKeyInt = RemoteConfigKey<std::int32_t>;
using RemoteConfigKeyLong = RemoteConfigKey<std::int64_t>;
using RemoteConfigKeyFloat = RemoteConfigKey<float>;
using RemoteConfigKeyDouble = RemoteConfigKey<double>;
using RemoteConfigKeyString = RemoteConfigKey<std::string>;

}  // namespace BW::RemoteConfig
