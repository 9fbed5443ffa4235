#pragma once
// The app's one source of remotely tuned values. Initialised once by the boot sequence; afterwards
// every component reads through RemoteValues. Updated is raised when fresh values arrive after the
// boot has moved on.

#include "engine/async/Task.h"
#include "engine/core/Signal.h"
#include "remote/RemoteValues.h"

namespace BW::Remote {

class IRemoteConfigService {
 public:
  virtual ~IRemoteConfigService() = default;

  engine::Signal<> Updated;

  // Awaits the provider's start-up fetch, then reads the values; called once, by the boot.
  virtual engine::Task<> Initialize() = 0;
  // The same object for the whole run.
  virtual RemoteValues& GetRemoteValues() = 0;
};

}  // namespace BW::Remote
