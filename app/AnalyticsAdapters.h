#pragma once
// The analytics stack in the shapes the boot asks for: the attribution start-up, the user
// properties straight on the analytics SDK (its service would log each one twice), and events by
// name for the boot's A/B tests.

#include <memory>
#include <string>

#include "analytics/AdjustService.h"
#include "analytics/BasicEventTracker.h"
#include "analytics/IAdjustService.h"
#include "analytics/IEventTracker.h"
#include "sdk/analytics/AnalyticsSdk.h"

namespace app {

class AdjustServiceAdapter final : public BW::Analytics::IAdjustService {
 public:
  explicit AdjustServiceAdapter(std::shared_ptr<BW::Analytics::AdjustService> service) : service_(std::move(service)) {}
  void Initialize() override { service_->Initialize(); }
  engine::Task<std::string> GetAdjustId() override { return service_->GetAdjustId(); }

 private:
  std::shared_ptr<BW::Analytics::AdjustService> service_;
};

class SdkUserProperties final : public BW::Analytics::IAnalyticsUserProperties {
 public:
  explicit SdkUserProperties(std::shared_ptr<sdk::analytics::AnalyticsSdk> sdk) : sdk_(std::move(sdk)) {}
  void SetUserProperty(const std::string& name, const std::string& value) override { sdk_->SetUserProperty(name, value); }

 private:
  std::shared_ptr<sdk::analytics::AnalyticsSdk> sdk_;
};

class TrackerEvents final : public BW::Analytics::IEventTracker {
 public:
  explicit TrackerEvents(std::shared_ptr<BW::Analytics::BasicEventTracker> tracker) : tracker_(std::move(tracker)) {}
  void TrackEvent(const std::string& eventName, const Parameters& parameters) override {
    auto& event = tracker_->NewEvent(BW::Analytics::AnalyticEvent(BW::Analytics::AffectedAnalytics::Firebase, eventName));
    for (const auto& [name, value] : parameters) event.Add(name, value);
    event.Track();
  }

 private:
  std::shared_ptr<BW::Analytics::BasicEventTracker> tracker_;
};

}  // namespace app
