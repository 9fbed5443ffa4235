/*
 * Checks the dependencies at start-up and, if they are available, gives the crash reporter the
 * device's vendor id as its user. User properties take a separate path that does not look at the
 * outcome of that check.
 */
#include "boot/FirebaseService.h"

#include <fmt/format.h>

#include "utilities/logging/DevLog.h"

namespace BW::Boot {

using Utilities::DevLog;

FirebaseService::FirebaseService(std::shared_ptr<sdk::crash::IDependencyChecker> dependencies,
                                 std::shared_ptr<sdk::crash::ICrashReporter> crashReporter,
                                 std::shared_ptr<Analytics::IAnalyticsUserProperties> userProperties,
                                 std::shared_ptr<Core::ISystemInfo> systemInfo)
    : dependencies_(std::move(dependencies)),
      crashReporter_(std::move(crashReporter)),
      userProperties_(std::move(userProperties)),
      systemInfo_(std::move(systemInfo)) {}

engine::Task<> FirebaseService::Initialize() {
  const sdk::crash::DependencyStatus status = co_await dependencies_->CheckAndFixDependenciesAsync();
  // The awaited check may resume on another thread, so the switch comes before the crash reporter
  // and the system info are used.
  co_await engine::SwitchToMainThread();
  if (status == sdk::crash::DependencyStatus::Available) {
    crashReporter_->SetUserId(systemInfo_->VendorId());
    DevLog::Info("Firebase initialized");
  } else {
    DevLog::Error(fmt::format("Could not resolve all Firebase dependencies: {0}", sdk::crash::ToString(status)));
  }
}

void FirebaseService::SetUserProperty(const std::string& name, const std::string& value) {
  // Logged first, so the line is there even if sending throws.
  DevLog::Info(Utilities::LogCategory::Analytics, "Set user property: " + name + " = " + value);
  userProperties_->SetUserProperty(name, value);
}

}  // namespace BW::Boot
