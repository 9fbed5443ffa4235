#pragma once
// The busy area: a counter that says whether a full-screen ad flow is running. Main thread only.

#include <cstdint>
#include <utility>

#include "engine/core/Signal.h"

namespace BW::Ads {

// The controller's busy counter, held by every show command from its start to its end.
class IMonetizationAreaHandling {
 public:
  virtual ~IMonetizationAreaHandling() = default;
  virtual bool IsInArea() const = 0;
  engine::Signal<> AreaLeft;
  virtual void EnterArea() = 0;
  virtual void LeaveArea() = 0;
};

class MonetizationAreaHandling final : public IMonetizationAreaHandling {
 public:
  bool IsInArea() const override { return counter_ > 0; }
  void EnterArea() override { ++counter_; }
  // AreaLeft only when the count drops from 1 to 0; an unmatched leave goes negative silently.
  void LeaveArea() override {
    if (counter_-- == 1) AreaLeft.Raise();
  }

 private:
  std::int32_t counter_ = 0;
};

// Enters the area for as long as it lives; leaves it once.
class MonetizationScope {
 public:
  explicit MonetizationScope(IMonetizationAreaHandling& area) : area_(&area) { area_->EnterArea(); }
  ~MonetizationScope() { Dispose(); }
  MonetizationScope(const MonetizationScope&) = delete;
  MonetizationScope& operator=(const MonetizationScope&) = delete;
  void Dispose() {
    if (auto* area = std::exchange(area_, nullptr)) area->LeaveArea();
  }

 private:
  IMonetizationAreaHandling* area_;
};

// A switchable hold on the area; repeated calls do nothing.
class MonetizationArea {
 public:
  explicit MonetizationArea(IMonetizationAreaHandling& area) : area_(area) {}
  void Activate() {
    if (isActive_) return;
    isActive_ = true;
    area_.EnterArea();
  }
  void Deactivate() {
    if (!isActive_) return;
    isActive_ = false;
    area_.LeaveArea();
  }

 private:
  IMonetizationAreaHandling& area_;
  bool isActive_ = false;
};

}  // namespace BW::Ads
