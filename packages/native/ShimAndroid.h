#pragma once

#include <memory>

#include "native/IAndroidBridge.h"
#include "native/INativeShim.h"

namespace BW::Native {

// The phone's shim: every answer comes from the Android bridge, except the few the phone side has
// no say in (the vendor id is the engine's device id, AttachCurrentThread is false, the screen
// scale is 1). It keeps the rules that are ours, not the phone's: which device class wins, the
// OS text, where packed files are looked up, and how the advertising-id listener's answer becomes
// the callback's value. Main thread only, but for that callback.
class ShimAndroid final : public INativeShim {
 public:
  // `wrapper` is the NativeBridge object made with the current activity; `deviceIdentifier` is the
  // engine's unique id of this device.
  ShimAndroid(std::shared_ptr<IAndroidBridge> wrapper, std::string deviceIdentifier);

  std::string ApplicationBuildNumber() const override;
  // "AndroidTV" beats "Tablet" beats "Phone".
  std::string DevicePlatform() const override;
  // "Android {0}" with the API level.
  std::string OperatingSystem() const override;
  int SdkVersion() const override;
  std::string LocaleCurrentRegionCode() const override;
  std::string LocalePreferredLanguage() const override;
  std::string NetworkAcceptLanguages() const override;
  std::optional<std::string> TimeZoneId() const override;
  std::string VendorIdentifier() const override { return deviceIdentifier_; }
  // A string answer is passed on as it is, another object as its text, null as nullopt; the
  // callback runs on the phone side's thread.
  void AdvertisingIdentifierAsync(std::function<void(std::optional<std::string>)> callback) override;
  std::optional<std::string> RawAndroidId() const override;
  std::optional<std::string> DirectoryPath(Directory directory) const override;
  // A regular file at fileName is read directly; otherwise the phone side is asked for the packed
  // name. Missing: nullopt with an error naming the packed name.
  std::optional<std::string> AssetsFileContent(std::string_view fileName) const override;
  std::optional<std::vector<std::uint8_t>> AssetsFileBytes(std::string_view fileName) const override;
  bool CanOpenURL(std::string_view url) const override;
  bool AttachCurrentThread() override { return false; }
  float ScreenScaleFactor() const override { return 1.0f; }

 private:
  std::shared_ptr<IAndroidBridge> wrapper_;
  std::string deviceIdentifier_;
};

}  // namespace BW::Native
