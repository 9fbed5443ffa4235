#pragma once
// The engine and device facilities the boot sequence sets up or asks for, in one seam so the
// sequence can be run and checked headless against a recording double.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/Signal.h"

namespace BW::Boot {

// A display mode's refresh rate as the system gives it.
struct RefreshRate {
  std::uint32_t numerator = 60;
  std::uint32_t denominator = 1;
  double Hz() const { return denominator == 0 ? 0.0 : static_cast<double>(numerator) / denominator; }
};

class IBootPlatform {
 public:
  virtual ~IBootPlatform() = default;

  // The link the app was launched with; empty when none.
  virtual std::string LaunchUrl() const = 0;
  // Every link that arrives while the app runs, on the main thread, for as long as the connection.
  virtual engine::ScopedConnection OnDeepLink(std::function<void(const std::string&)> handler) = 0;
  virtual void SetMultiTouchEnabled(bool enabled) = 0;
  virtual void SetVSyncCount(int count) = 0;
  virtual RefreshRate CurrentRefreshRate() const = 0;
  virtual void SetTargetFrameRate(int fps) = 0;
  virtual void SetTweensCapacity(std::size_t tweens, std::size_t sequences) = 0;
  // Loads the default string table of the localisation tables.
  virtual engine::Task<> LoadDefaultStringTable() = 0;
  // Calls back once with the advertising id (nullopt when the device has none), possibly from
  // another thread.
  virtual void RequestAdvertisingId(std::function<void(std::optional<std::string>)> answered) = 0;
};

}  // namespace BW::Boot
