#include "analytics/AnalyticsInstaller.h"

#include <fmt/format.h>

#include <stdexcept>

#include "analytics/AnalyticsSettings.h"
#include "core/ISaveService.h"
#include "engine/di/Container.h"

namespace BW::Analytics {

namespace {

// FNV-1a: the same folder always gives the same stand-in device.
std::string DeviceIdFor(const std::filesystem::path& dataDirectory) {
  // Each byte is mixed in by xor and multiply, and the product wraps at 64 bits, which is well
  // defined for unsigned types. The loop reads unsigned char because a negative char would be
  // sign-extended and flip the upper bits too. With an empty path the loop doesn't run, so the id
  // is the same for every such run.
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : dataDirectory.string()) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  // Zero-padded to 16 hex digits, so the id has the same length for any hash.
  return fmt::format("local-{:016x}", hash);
}

}  // namespace

std::shared_ptr<AnalyticsStack> BuildAnalytics(const AnalyticsPlatform& platform) {
  // Checked before anything is created, so a failed call leaves no half-built stack. The loop is
  // dereferenced further down; the lifecycle may be null.
  if (!platform.loop || !platform.preferences || !platform.saveService) {
    throw std::invalid_argument("BuildAnalytics needs the frame loop, the preferences and the save service");
  }
  const AnalyticsSettings settings =
      platform.settingsFile.empty() ? AnalyticsSettings::BuiltIn() : AnalyticsSettings::Load(platform.settingsFile);
  auto s = std::make_shared<AnalyticsStack>();
  s->log = platform.dataDirectory.empty()
               ? std::make_shared<sdk::analytics::EventLog>()
               : std::make_shared<sdk::analytics::EventLog>(sdk::analytics::EventLogPath(platform.dataDirectory));
  s->session = std::make_shared<AnalyticsSession>(platform.saveService, platform.loop, platform.lifecycle);
  // Stamps the log with the current session at once, since the connection below covers later
  // changes and not the starting value.
  s->log->SetSession(s->session->Session());
  // Connected before the analytics service connects, so its "restored" session start carries the new number.
  s->sessionStamp = s->session->OnSessionChanged.Connect(
      [log = std::weak_ptr(s->log), session = std::weak_ptr(s->session)] {
        if (auto l = log.lock(); auto se = session.lock()) l->SetSession(se->Session());
      });
  s->firebase = std::make_shared<sdk::analytics::AnalyticsSdk>(s->log);
  s->crashlytics = std::make_shared<sdk::analytics::CrashlyticsSdk>(s->log);
  s->attribution = std::make_shared<sdk::attribution::AttributionSdk>(
      s->log, platform.deviceId.empty() ? DeviceIdFor(platform.dataDirectory) : platform.deviceId);
  // One gate for both the event tracker and FirebaseService, so consent set on one side is seen on
  // the other.
  s->firebaseGate = std::make_shared<ConsentGate>("Firebase");
  std::vector<std::shared_ptr<IAnalyticsEventTracker>> backends = {
      std::make_shared<FirebaseEventTracker>(s->firebase, std::make_shared<FirebaseRevenueTracker>(), s->firebaseGate),
      std::make_shared<AdjustEventTracker>(s->attribution, std::make_shared<AdjustRevenueTracker>()),
  };
  s->levelStats = std::make_shared<OrvikLevelStatsTracker>(platform.saveService, platform.preferences, platform.loop,
                                                           platform.lifecycle);
  // The same level statistics object goes to the tracker and to the service below; two separate
  // ones would let their counts drift apart.
  s->tracker = std::make_shared<BasicEventTracker>(settings.data, std::move(backends), s->levelStats,
                                                   platform.hasInternetConnection);
  s->service = std::make_shared<AnalyticsService>(s->tracker, s->levelStats, s->session);
  // Takes the loop by reference, so the frame loop has to outlive the stack.
  s->adjust = std::make_shared<AdjustService>(settings.adjust, s->attribution, platform.preferences, *platform.loop);
  s->firebaseService = std::make_shared<FirebaseService>(s->firebase, s->firebaseGate);
  return s;
}

namespace {

// The stack's services, each from the one stack, in the project container's order: the event
// tracker, the analytics service and attribution first, then the rest.
void BindStackParts(engine::Container& container) {
  // One tracker under three types: resolving any of them leads to the same object in the stack.
  container.Bind<BasicEventTracker>().AsSelf().As<IAnalyticsTracker, IAnalyticsEventBaseTracker>().FromGetter<AnalyticsStack>(
      [](AnalyticsStack& s) { return s.tracker; });
  container.Bind<AnalyticsService>().As<IAnalyticsService>().FromGetter<AnalyticsStack>(
      [](AnalyticsStack& s) { return s.service; });
  container.Bind<AdjustService>().FromGetter<AnalyticsStack>([](AnalyticsStack& s) { return s.adjust; });
  container.Bind<AnalyticsSession>().FromGetter<AnalyticsStack>([](AnalyticsStack& s) { return s.session; });
  container.Bind<FirebaseService>().FromGetter<AnalyticsStack>([](AnalyticsStack& s) { return s.firebaseService; });
  container.Bind<sdk::analytics::EventLog>().FromGetter<AnalyticsStack>([](AnalyticsStack& s) { return s.log; });
  container.Bind<sdk::analytics::CrashlyticsSdk>().FromGetter<AnalyticsStack>(
      [](AnalyticsStack& s) { return s.crashlytics; });
}

}  // namespace

void InstallAnalytics(engine::Container& container, std::shared_ptr<AnalyticsStack> stack) {
  container.Bind<AnalyticsStack>().FromInstance(std::move(stack));
  BindStackParts(container);
}

// Nothing is built here. The factory holds a copy of the platform, so the raw loop and lifecycle
// pointers must still be valid when a service is first resolved.
void BindAnalytics(engine::Container& container, AnalyticsPlatform platform) {
  container.Bind<AnalyticsStack>().FromFactory([platform](engine::Container& c) mutable {
    // Looked up when the factory runs, so ISaveService may be bound after this call. The lambda is
    // mutable because it fills in its own copy of the platform.
    if (!platform.saveService) platform.saveService = c.Resolve<Core::ISaveService>();
    return BuildAnalytics(platform);
  });
  BindStackParts(container);
}

std::shared_ptr<AnalyticsStack> InstallAnalytics(engine::Container& container, const AnalyticsPlatform& platform) {
  // Built before anything is bound: if this throws, the container is left untouched. There is no
  // fallback to the container's save service here, so the platform must carry one.
  auto stack = BuildAnalytics(platform);
  InstallAnalytics(container, stack);
  return stack;
}

}  // namespace BW::Analytics
