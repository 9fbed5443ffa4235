/*
 * Builds the desktop shim's settings and registers a factory that creates the shim from them. The
 * settings only count if they are installed before the shim is first made. WaitForNativeAnswers
 * belongs at the other end of the run, during shutdown.
 */
#include "core/DesktopNative.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "native/NativeUtilities.h"

namespace BW::Core {

Native::DesktopShim::Settings DesktopShimSettings(const AppIdentity& identity,
                                                  const std::filesystem::path& assetsDirectory) {
  Native::DesktopShim::Settings settings;
  // An empty build number leaves the default of Settings in place.
  if (!identity.buildNumber.empty()) settings.buildNumber = identity.buildNumber;
  settings.assetsDirectory = assetsDirectory;
  // A slow phone's native side, for runs that check the boot waits for it.
  if (const char* delay = std::getenv("SLIDEPAINT_ADVERTISING_ID_DELAY_MS")) {
    char* end = nullptr;
    const long ms = std::strtol(delay, &end, 10);
    // The whole text must be a number in range: "250" is taken, while "250ms", "0" and an empty
    // text set no delay and log the warning.
    if (end != delay && *end == '\0' && ms > 0 && ms <= 60000) settings.advertisingIdDelay = std::chrono::milliseconds(ms);
    else engine::LogWarning(std::string("SLIDEPAINT_ADVERTISING_ID_DELAY_MS is not a number of milliseconds from 1 to 60000: ") + delay);
  }
  return settings;
}

bool InstallDesktopShim(const AppIdentity& identity, const std::filesystem::path& assetsDirectory) {
  const Native::DesktopShim::Settings settings = DesktopShimSettings(identity, assetsDirectory);
  const bool installed = Native::NativeUtilities::SetFactory(
      [settings] { return std::make_shared<Native::DesktopShim>(settings); });
  if (!installed) engine::LogWarning("Native: the shim was made before its settings were given; keeping it");
  return installed;
}

void WaitForNativeAnswers() {
  // The cast gives null for any other native implementation, and then there is nothing to wait
  // for.
  if (auto shim = std::dynamic_pointer_cast<Native::DesktopShim>(Native::NativeUtilities::Instance())) shim->WaitForAnswers();
}

}  // namespace BW::Core
