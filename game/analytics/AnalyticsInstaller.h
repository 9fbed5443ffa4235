#pragma once
// Builds the game's analytics and everything behind it (the event log in the data directory, the
// analytics, crash-reporter and attribution stand-ins, the trackers, the level statistics, the
// session and the attribution start-up) and binds them in the project container.
//
// Bound: IAnalyticsService (AnalyticsService), BasicEventTracker (also as IAnalyticsTracker),
// AnalyticsSession, AdjustService, FirebaseService, sdk::analytics::EventLog,
// sdk::analytics::CrashlyticsSdk and AnalyticsStack. The game scene binds CoinAnalyticsService itself
// (it needs the scene's wallets): scene.Bind<CoinAnalyticsService>() is made by convention.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "analytics/AdjustService.h"
#include "analytics/AnalyticsService.h"
#include "analytics/AnalyticsSession.h"
#include "analytics/BackendTrackers.h"
#include "analytics/BasicEventTracker.h"
#include "analytics/ConsentGate.h"
#include "analytics/FirebaseService.h"
#include "analytics/OrvikLevelStatsTracker.h"
#include "sdk/analytics/AnalyticsSdk.h"
#include "sdk/analytics/EventLog.h"
#include "sdk/attribution/AttributionSdk.h"

namespace engine {
class AppLifecycle;
class Container;
class FrameLoop;
class IPreferences;
}  // namespace engine

namespace BW::Core {
class ISaveService;
}

namespace BW::Analytics {

struct AnalyticsPlatform {
  // Where the event log lives; empty keeps it in memory only.
  std::filesystem::path dataDirectory;
  // assets/settings/analytics.json; empty takes the built-in events.
  std::filesystem::path settingsFile;
  engine::FrameLoop* loop = nullptr;          // required
  engine::AppLifecycle* lifecycle = nullptr;  // null: no pause flush, no new sessions
  std::shared_ptr<engine::IPreferences> preferences;
  std::shared_ptr<Core::ISaveService> saveService;  // over the same preferences store
  std::function<bool()> hasInternetConnection;
  // The attribution stand-in's device id; empty derives a stable one from the data directory.
  std::string deviceId;
};

struct AnalyticsStack {
  std::shared_ptr<sdk::analytics::EventLog> log;
  std::shared_ptr<sdk::analytics::AnalyticsSdk> firebase;
  std::shared_ptr<sdk::analytics::CrashlyticsSdk> crashlytics;
  std::shared_ptr<sdk::attribution::AttributionSdk> attribution;
  std::shared_ptr<ConsentGate> firebaseGate;
  std::shared_ptr<OrvikLevelStatsTracker> levelStats;
  std::shared_ptr<BasicEventTracker> tracker;
  std::shared_ptr<AnalyticsSession> session;
  std::shared_ptr<AnalyticsService> service;
  std::shared_ptr<AdjustService> adjust;
  std::shared_ptr<FirebaseService> firebaseService;
  engine::ScopedConnection sessionStamp;
};

std::shared_ptr<AnalyticsStack> BuildAnalytics(const AnalyticsPlatform& platform);
void InstallAnalytics(engine::Container& container, std::shared_ptr<AnalyticsStack> stack);
// The stack made at first use of any of its services, all of it at once (they share the log and the
// session); a platform without a save service takes the container's ISaveService.
void BindAnalytics(engine::Container& container, AnalyticsPlatform platform);
// BuildAnalytics, then InstallAnalytics; gives the stack.
std::shared_ptr<AnalyticsStack> InstallAnalytics(engine::Container& container, const AnalyticsPlatform& platform);

}  // namespace BW::Analytics
