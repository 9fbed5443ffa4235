#pragma once
// Stand-in for the crash-reporting SDK and its dependency check. On the desktop nothing is sent
// anywhere: the reporter keeps what it was told (user id, custom keys, logged errors) so a test or
// the debug panel can look at it, and the dependency check answers the status it was set to.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Task.h"

namespace sdk::crash {

// What the SDK answers when asked whether everything it needs is on the device.
enum class DependencyStatus : std::int32_t {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdating = 5,
  UnavailableUpdaterequired = 6,
  UnavailableOther = 7,
};
std::string_view ToString(DependencyStatus status);

class IDependencyChecker {
 public:
  virtual ~IDependencyChecker() = default;
  // Completes with the status; may complete off the main thread, as the real SDK does.
  virtual engine::Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
};

// Answers the status given (Available unless told otherwise), at once.
class LocalDependencyChecker final : public IDependencyChecker {
 public:
  explicit LocalDependencyChecker(DependencyStatus answer = DependencyStatus::Available) : answer_(answer) {}
  engine::Task<DependencyStatus> CheckAndFixDependenciesAsync() override;

 private:
  DependencyStatus answer_;
};

class ICrashReporter {
 public:
  virtual ~ICrashReporter() = default;
  virtual void SetUserId(std::string_view userId) = 0;
  virtual void SetCustomKey(std::string_view key, std::string_view value) = 0;
  // A handled error worth seeing next to the crashes.
  virtual void LogError(std::string_view message) = 0;
};

// Keeps everything in memory. Any thread may report; reads take a copy.
class LocalCrashReporter final : public ICrashReporter {
 public:
  struct Recorded {
    std::string userId;
    std::map<std::string, std::string, std::less<>> customKeys;
    std::vector<std::string> errors;
  };

  void SetUserId(std::string_view userId) override;
  void SetCustomKey(std::string_view key, std::string_view value) override;
  void LogError(std::string_view message) override;
  Recorded View() const;

 private:
  mutable std::mutex mutex_;
  Recorded recorded_;
};

}  // namespace sdk::crash
