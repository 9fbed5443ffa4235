#pragma once

#include <functional>
#include <memory>

#include "native/INativeShim.h"

namespace BW::Native {

// Static access to the one shim of the run, made on first use (safe when two threads get there
// together) and kept. The boot may choose how it is made before anything uses it.
class NativeUtilities {
 public:
  NativeUtilities() = delete;

  using Factory = std::function<std::shared_ptr<INativeShim>()>;
  // Replaces the factory; only effective before the first use. Returns false when too late.
  static bool SetFactory(Factory factory);
  static const std::shared_ptr<INativeShim>& Instance();

  static std::string CurrentLocaleRegionCode() { return Instance()->LocaleCurrentRegionCode(); }
  static std::string LocalePreferredLanguage() { return Instance()->LocalePreferredLanguage(); }
  static std::string NetworkAcceptLanguages() { return Instance()->NetworkAcceptLanguages(); }
  static std::string AppBuildNumber() { return Instance()->ApplicationBuildNumber(); }
  static std::string DevicePlatform() { return Instance()->DevicePlatform(); }
  static std::string OperatingSystem() { return Instance()->OperatingSystem(); }
  static int SdkVersion() { return Instance()->SdkVersion(); }
  static std::optional<std::string> TimeZoneId() { return Instance()->TimeZoneId(); }
  static std::string VendorIdentifier() { return Instance()->VendorIdentifier(); }
  static void AdvertisingIdentifierAsync(std::function<void(std::optional<std::string>)> callback) {
    Instance()->AdvertisingIdentifierAsync(std::move(callback));
  }
  static std::optional<std::string> RawAndroidId() { return Instance()->RawAndroidId(); }
  static std::optional<std::string> DirectoryPath(Directory directory) { return Instance()->DirectoryPath(directory); }
  static std::optional<std::string> AssetsFileContent(std::string_view fileName) {
    return Instance()->AssetsFileContent(fileName);
  }
  static std::optional<std::vector<std::uint8_t>> AssetsFileBytes(std::string_view fileName) {
    return Instance()->AssetsFileBytes(fileName);
  }
  static bool CanOpenURL(std::string_view url) { return Instance()->CanOpenURL(url); }
  static bool AttachCurrentThread() { return Instance()->AttachCurrentThread(); }
  static float ScreenScaleFactor() { return Instance()->ScreenScaleFactor(); }
};

}  // namespace BW::Native
