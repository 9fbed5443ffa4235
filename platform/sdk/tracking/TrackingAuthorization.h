#pragma once
// Stand-in for the system's app-tracking authorization prompt. The desktop has no such prompt:
// the status is always "not determined" and a request changes nothing.

#include <cstdint>
#include <functional>

namespace sdk::tracking {

// The system's status values: 0 not determined, 1 restricted, 2 denied, 3 authorized.
class ITrackingAuthorization {
 public:
  virtual ~ITrackingAuthorization() = default;
  virtual std::int32_t GetAuthorizationStatus() const = 0;
  virtual void RequestTrackingAuthorization(std::function<void(std::int32_t status)> answered) = 0;
};

class DesktopTrackingAuthorization final : public ITrackingAuthorization {
 public:
  static constexpr std::int32_t kNotDetermined = 0;
  std::int32_t GetAuthorizationStatus() const override { return kNotDetermined; }
  void RequestTrackingAuthorization(std::function<void(std::int32_t)> answered) override {
    if (answered) answered(kNotDetermined);
  }
};

}  // namespace sdk::tracking
