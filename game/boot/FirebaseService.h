#pragma once
// The start-up's Firebase step and the app's user properties: checks the SDK's dependencies,
// names the crash reporter's user, and sends user properties for the rest of the app.

#include <memory>
#include <string>

#include "analytics/IAdjustService.h"
#include "core/ISystemInfo.h"
#include "engine/async/Task.h"
#include "sdk/crash/CrashReporter.h"

namespace BW::Boot {

class FirebaseService {
 public:
  FirebaseService(std::shared_ptr<sdk::crash::IDependencyChecker> dependencies,
                  std::shared_ptr<sdk::crash::ICrashReporter> crashReporter,
                  std::shared_ptr<Analytics::IAnalyticsUserProperties> userProperties,
                  std::shared_ptr<Core::ISystemInfo> systemInfo);

  // A status other than available is logged as an error and the step still completes; a check
  // that throws fails the task with it.
  engine::Task<> Initialize();
  // Logs the name and value, then sends them.
  void SetUserProperty(const std::string& name, const std::string& value);

 private:
  std::shared_ptr<sdk::crash::IDependencyChecker> dependencies_;
  std::shared_ptr<sdk::crash::ICrashReporter> crashReporter_;
  std::shared_ptr<Analytics::IAnalyticsUserProperties> userProperties_;
  std::shared_ptr<Core::ISystemInfo> systemInfo_;
};

}  // namespace BW::Boot
