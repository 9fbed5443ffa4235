#pragma once
// Bound until the analytics and attribution services are built: each says once that it is not
// built and answers as "nothing there" (no attribution id, events and properties dropped).

#include <memory>
#include <string>

#include "analytics/IAdjustService.h"
#include "analytics/IEventTracker.h"
#include "utilities/logging/DevLog.h"

namespace BW::Analytics {

namespace detail {
inline void AnnounceNotBuilt(bool& announced, const char* name) {
  if (announced) return;
  announced = true;
  Utilities::DevLog::Warn(Utilities::LogCategory::Analytics, std::string(name) + " is not built yet");
}
}  // namespace detail

class NullAdjustService final : public IAdjustService {
 public:
  void Initialize() override { detail::AnnounceNotBuilt(announced_, "AdjustService"); }
  engine::Task<std::string> GetAdjustId() override {
    detail::AnnounceNotBuilt(announced_, "AdjustService");
    return engine::FromResult(std::string());
  }

 private:
  bool announced_ = false;
};

class NullAnalyticsUserProperties final : public IAnalyticsUserProperties {
 public:
  void SetUserProperty(const std::string&, const std::string&) override {
    detail::AnnounceNotBuilt(announced_, "IAnalyticsUserProperties");
  }

 private:
  bool announced_ = false;
};

class NullEventTracker final : public IEventTracker {
 public:
  void TrackEvent(const std::string&, const Parameters&) override { detail::AnnounceNotBuilt(announced_, "IEventTracker"); }

 private:
  bool announced_ = false;
};

}  // namespace BW::Analytics
