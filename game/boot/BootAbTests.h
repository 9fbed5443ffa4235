#pragma once
// The hook for A/B tests that must be settled before the game scene activates (none is active
// now), and the two operations such a test fixes a player's group with: a remote group value kept
// in the save service so it holds on later starts, and an event naming the group.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "analytics/IEventTracker.h"
#include "core/ISaveService.h"
#include "remote/IRemoteConfigService.h"

namespace BW::Boot {

class IBootAbTests {
 public:
  virtual ~IBootAbTests() = default;
  // Runs after the game scene has loaded and before it may activate.
  virtual void Apply() = 0;
};

// The tests' settings; none yet.
struct BootSettings {};

class BootAbTests final : public IBootAbTests {
 public:
  BootAbTests(std::shared_ptr<BootSettings> settings, std::shared_ptr<Remote::IRemoteConfigService> remoteConfig,
              std::shared_ptr<Core::ISaveService> saveService, std::shared_ptr<Analytics::IEventTracker> analyticsTracker)
      : settings_(std::move(settings)),
        remoteConfig_(std::move(remoteConfig)),
        saveService_(std::move(saveService)),
        analyticsTracker_(std::move(analyticsTracker)) {}

  void Apply() override {}

  // The player's group: the saved one while caching is on and a group was saved, else the remote
  // one (saved when caching is on; the saved one removed when it is off). int and bool only; any
  // other type throws std::invalid_argument "Unsupported type".
  template <class T>
  T GetCached(const std::function<bool(const Remote::RemoteValues&)>& isCached,
              const std::function<T(const Remote::RemoteValues&)>& remoteValue, const std::string& saveKey);

  // Tracks the event with the parameter "variation_id" set to the group.
  void SendSelectedGroupEvent(const std::string& analyticEvent,
                              const std::function<bool(const Remote::RemoteValues&)>& isCached,
                              const std::function<int(const Remote::RemoteValues&)>& remoteValue,
                              const std::string& saveKey);

 private:
  std::shared_ptr<BootSettings> settings_;
  std::shared_ptr<Remote::IRemoteConfigService> remoteConfig_;
  std::shared_ptr<Core::ISaveService> saveService_;
  std::shared_ptr<Analytics::IEventTracker> analyticsTracker_;
};

template <class T>
T BootAbTests::GetCached(const std::function<bool(const Remote::RemoteValues&)>& isCached,
                         const std::function<T(const Remote::RemoteValues&)>& remoteValue, const std::string& saveKey) {
  if constexpr (!std::is_same_v<T, int> && !std::is_same_v<T, bool>) {
    throw std::invalid_argument("Unsupported type");
  } else {
    const Remote::RemoteValues& values = remoteConfig_->GetRemoteValues();
    if (!isCached(values)) {
      if (saveService_->HasKey(saveKey)) saveService_->RemoveKey(saveKey);
      return remoteValue(values);
    }
    const T remote = remoteValue(values);
    if (saveService_->HasKey(saveKey)) {
      if constexpr (std::is_same_v<T, int>) return saveService_->LoadInt(saveKey, 0);
      else return saveService_->LoadBool(saveKey, false);
    }
    saveService_->Save(saveKey, remote);
    return remote;
  }
}

inline void BootAbTests::SendSelectedGroupEvent(const std::string& analyticEvent,
                                                const std::function<bool(const Remote::RemoteValues&)>& isCached,
                                                const std::function<int(const Remote::RemoteValues&)>& remoteValue,
                                                const std::string& saveKey) {
  const int group = GetCached<int>(isCached, remoteValue, saveKey);
  analyticsTracker_->TrackEvent(analyticEvent, {{"variation_id", group}});
}

}  // namespace BW::Boot
