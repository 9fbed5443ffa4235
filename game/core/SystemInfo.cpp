/*
 * Binds the desktop's native functions as the default device answers, and composes the version and
 * the language from their sources on each call.
 */
#include "core/SystemInfo.h"

#include "native/DesktopDevice.h"

namespace BW::Core {

SystemInfo::Device SystemInfo::Device::Desktop() {
  return Device{&Native::DesktopDevice::UniqueIdentifier, &Native::DesktopDevice::Model,
                &Native::DesktopDevice::HasNetworkInterface};
}

SystemInfo::SystemInfo(AppIdentity identity, std::shared_ptr<Native::INativeShim> shim,
                       engine::LocalizationSettings& localization, Device device)
    : identity_(std::move(identity)), shim_(std::move(shim)), localization_(localization), device_(std::move(device)) {}

std::string SystemInfo::AppVersion() const {
  return identity_.version + " (" + shim_->ApplicationBuildNumber() + ")";
}

// Derived from the locale selected at the time of the call, so "pt-BR" gives "pt".
std::string SystemInfo::Language() const { return engine::LocalizationSettings::LanguageCode(Culture()); }

}  // namespace BW::Core
