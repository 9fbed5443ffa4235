#pragma once
// Where remote values come from: the remote-config SDK with the packed defaults file behind it.
// A key the fetched configuration lacks reads as the defaults file's value. Values change only when
// the provider activates a fetch, and then Updated is raised.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/async/Task.h"
#include "engine/core/Signal.h"
#include "remote/RemoteJson.h"
#include "remoteconfig/IRemoteConfigValues.h"

namespace BW::Remote {

class IRemoteConfigProvider {
 public:
  virtual ~IRemoteConfigProvider() = default;

  // Raised after a fetch-and-activate that did not fail, changed values or not.
  engine::Signal<> Updated;

  // Fetch settings, defaults, then one fetch-and-activate waited for at most 3 seconds.
  virtual engine::Task<> Initialize() = 0;
  // A value of another kind (a fraction or a 64-bit number read as an int, a text read as a
  // number) is reported with its key and the default is read instead.
  virtual bool GetBool(std::string_view key) = 0;
  virtual std::int32_t GetInt(std::string_view key) = 0;
  virtual std::int64_t GetLong(std::string_view key) = 0;
  virtual float GetFloat(std::string_view key) = 0;
  virtual std::string GetString(std::string_view key) = 0;

  // A JSON-typed value read into T (see RemoteJson); one that does not fit is replaced by the
  // defaults file's value, with a warning, and T{} when that does not fit either.
  template <class T>
  T Get(std::string_view key) {
    T value{};
    ReadJson(key, [&value](const nlohmann::json& json, std::string& error) {
      T read{};
      if (!RemoteJson<T>::Read(json, read, error)) return false;
      value = std::move(read);
      return true;
    });
    return value;
  }

  // The value's text parsed as JSON and handed to `parse`. Here: the active text only, with a
  // warning naming the key when it does not fit; providers with defaults try those next.
  virtual bool ReadJson(std::string_view key, const RemoteConfig::JsonParse& parse);
};

}  // namespace BW::Remote
