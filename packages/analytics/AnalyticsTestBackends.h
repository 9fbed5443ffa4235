#pragma once
// Test support: the standard tracker over both real backends and the SDK stand-ins, recording into
// one in-memory event log, started after the consent step unless asked otherwise. Tests only.

#include <memory>
#include <string>
#include <vector>

#include "analytics/BackendTrackers.h"
#include "analytics/BasicEventTracker.h"
#include "sdk/analytics/EventLog.h"

namespace BW::Analytics::Testing {

struct Backends {
  std::shared_ptr<sdk::analytics::EventLog> log = std::make_shared<sdk::analytics::EventLog>();
  std::shared_ptr<sdk::analytics::AnalyticsSdk> firebase = std::make_shared<sdk::analytics::AnalyticsSdk>(log);
  std::shared_ptr<sdk::attribution::AttributionSdk> adjust =
      std::make_shared<sdk::attribution::AttributionSdk>(log, "device-1");
  std::shared_ptr<FirebaseEventTracker> firebaseTracker;
  std::shared_ptr<AdjustEventTracker> adjustTracker;
  std::shared_ptr<BasicEventTracker> tracker;

  explicit Backends(AnalyticsData data = {}, std::shared_ptr<ILevelStatsTracker> stats = nullptr,
                    std::shared_ptr<FirebaseRevenueTracker> firebaseRevenue = std::make_shared<FirebaseRevenueTracker>(),
                    bool giveConsent = true)
      : firebaseTracker(std::make_shared<FirebaseEventTracker>(firebase, std::move(firebaseRevenue))),
        adjustTracker(std::make_shared<AdjustEventTracker>(adjust, std::make_shared<AdjustRevenueTracker>())),
        tracker(std::make_shared<BasicEventTracker>(
            std::move(data), std::vector<std::shared_ptr<IAnalyticsEventTracker>>{firebaseTracker, adjustTracker},
            std::move(stats), [] { return true; })) {
    // As the boot does: the consent step, then the analytics start.
    if (giveConsent) {
      tracker->SetConsent(true);
      Clear();
    }
    tracker->Initialize();
  }

  // Forgets what was recorded so far (the consent records).
  void Clear() { cleared_ = log->Records().size(); }
  // What was recorded since the last Clear, one line each: "backend kind name p:type=v p:type=v".
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    const auto& records = log->Records();
    for (std::size_t i = cleared_; i < records.size(); ++i) {
      std::string line = records[i].backend + " " + records[i].kind + " " + records[i].name;
      for (const auto& p : records[i].params) line += " " + p.name + ":" + ToString(p.type) + "=" + p.value;
      out.push_back(line);
    }
    return out;
  }

 private:
  std::size_t cleared_ = 0;
};

}  // namespace BW::Analytics::Testing
