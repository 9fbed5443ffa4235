#include "core/DesktopNative.h"

#include <memory>

#include "engine/core/Log.h"
#include "native/NativeUtilities.h"

namespace BW::Core {

Native::DesktopShim::Settings DesktopShimSettings(const AppIdentity& identity,
                                                  const std::filesystem::path& assetsDirectory) {
  Native::DesktopShim::Settings settings;
  if (!identity.buildNumber.empty()) settings.buildNumber = identity.buildNumber;
  settings.assetsDirectory = assetsDirectory;
  return settings;
}

bool InstallDesktopShim(const AppIdentity& identity, const std::filesystem::path& assetsDirectory) {
  const Native::DesktopShim::Settings settings = DesktopShimSettings(identity, assetsDirectory);
  const bool installed = Native::NativeUtilities::SetFactory(
      [settings] { return std::make_shared<Native::DesktopShim>(settings); });
  if (!installed) engine::LogWarning("Native: the shim was made before its settings were given; keeping it");
  return installed;
}

}  // namespace BW::Core
