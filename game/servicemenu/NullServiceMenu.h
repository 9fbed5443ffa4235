#pragma once
// Bound until the service menu is built: says so once, then logs each link it was handed and
// ignores it, so a link reaching the running game is still visible in the log.

#include "servicemenu/IServiceMenu.h"
#include "utilities/logging/DevLog.h"

namespace BW::ServiceMenu {

class NullServiceMenu final : public IServiceMenu {
 public:
  bool Handle(const std::string& url) override {
    if (!announced_) {
      announced_ = true;
      Utilities::DevLog::Warn("IServiceMenu is not built yet");
    }
    Utilities::DevLog::Info("Deep link ignored: " + url);
    return false;
  }

 private:
  bool announced_ = false;
};

}  // namespace BW::ServiceMenu
