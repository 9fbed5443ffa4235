#pragma once
// Where remote values come from: the remote-config SDK with the packed defaults file behind it.
// A key the fetched configuration lacks reads as the defaults file's value. Values change only when
// the provider activates a fetch, and then Updated is raised.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/async/Task.h"
#include "engine/core/Signal.h"

namespace BW::Remote {

class IRemoteConfigProvider {
 public:
  virtual ~IRemoteConfigProvider() = default;

  // Raised after a fetch-and-activate that did not fail, changed values or not.
  engine::Signal<> Updated;

  // Fetch settings, defaults, then one fetch-and-activate waited for at most 3 seconds.
  virtual engine::Task<> Initialize() = 0;
  virtual bool GetBool(std::string_view key) = 0;
  virtual std::int32_t GetInt(std::string_view key) = 0;
  virtual std::int64_t GetLong(std::string_view key) = 0;
  virtual float GetFloat(std::string_view key) = 0;
  virtual std::string GetString(std::string_view key) = 0;
};

}  // namespace BW::Remote
