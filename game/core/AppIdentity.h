#pragma once

#include <string>

namespace BW::Core {

// Who the app is, as the build names it (CMake writes the version, bundle id and product name).
struct AppIdentity {
  std::string version;
  std::string buildNumber;
  std::string bundleId;
  std::string productName;

  // The values of this build.
  static AppIdentity FromBuild();
};

}  // namespace BW::Core
