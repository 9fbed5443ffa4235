/*
 * Names the dependency statuses, answers the dependency check with a fixed status and records
 * crash-report data in memory. The reporter's methods share one record and take the same mutex
 * around it, so reports from several threads and a View cannot overlap. The check returns a task
 * made from a ready result, so nothing runs in the background.
 */
#include "sdk/crash/CrashReporter.h"

namespace sdk::crash {

std::string_view ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value outside the enum, such as one cast from an integer. Leaving `default`
  // out of the switch lets a compiler warn when a new status has no case.
  return "UnavailableOther";
}

engine::Task<DependencyStatus> LocalDependencyChecker::CheckAndFixDependenciesAsync() { return engine::FromResult(answer_); }

void LocalCrashReporter::SetUserId(std::string_view userId) {
  std::lock_guard lock(mutex_);
  recorded_.userId = userId;
}

void LocalCrashReporter::SetCustomKey(std::string_view key, std::string_view value) {
  std::lock_guard lock(mutex_);
  // A key set again takes the new value; emplace would keep the old one.
  recorded_.customKeys.insert_or_assign(std::string(key), std::string(value));
}

void LocalCrashReporter::LogError(std::string_view message) {
  std::lock_guard lock(mutex_);
  recorded_.errors.emplace_back(message);
}

LocalCrashReporter::Recorded LocalCrashReporter::View() const {
  std::lock_guard lock(mutex_);
  return recorded_;
}

}  // namespace sdk::crash
