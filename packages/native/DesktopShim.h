#pragma once

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "native/INativeShim.h"

namespace BW::Native {

// The shim of the desktop build, standing in for the phone's native library: the fixed answers of a
// non-phone device, directories under the user's data and cache folders, packed files read from
// the assets folder, and an advertising id answered from a worker thread as a phone would.
class DesktopShim final : public INativeShim {
 public:
  struct Settings {
    std::string buildNumber = "unknown";
    // Empty: the engine's data directory.
    std::filesystem::path applicationSupportDirectory;
    // Empty: $XDG_CACHE_HOME/slidepaint, else $HOME/.cache/slidepaint, else none.
    std::filesystem::path cacheDirectory;
    // Where packed files live; the boot points this at the shipped assets folder.
    std::filesystem::path assetsDirectory = "assets";
    // nullopt: the device has no advertising id (the callback still comes).
    std::optional<std::string> advertisingId;
    // How long the answer takes on its thread, as a slow phone's would.
    std::chrono::milliseconds advertisingIdDelay{0};
  };

  static constexpr const char* IDFV_PLACEHOLDER = "00000000-0000-0000-0000-000000000000";

  explicit DesktopShim(Settings settings);
  // Waits for advertising-id answers still on their way.
  ~DesktopShim() override;
  // Returns once every advertising-id answer asked for so far has been given.
  void WaitForAnswers();
  DesktopShim(const DesktopShim&) = delete;
  DesktopShim& operator=(const DesktopShim&) = delete;

  std::string ApplicationBuildNumber() const override { return settings_.buildNumber; }
  std::string DevicePlatform() const override { return "Desktop"; }
  // The kernel's name, release and machine, as uname gives them.
  std::string OperatingSystem() const override;
  int SdkVersion() const override { return 1; }
  std::string LocaleCurrentRegionCode() const override { return "US"; }
  std::string LocalePreferredLanguage() const override { return "en"; }
  std::string NetworkAcceptLanguages() const override { return "en-US;q=1"; }
  std::optional<std::string> TimeZoneId() const override { return std::nullopt; }
  std::string VendorIdentifier() const override { return IDFV_PLACEHOLDER; }
  void AdvertisingIdentifierAsync(std::function<void(std::optional<std::string>)> callback) override;
  std::optional<std::string> RawAndroidId() const override { return std::nullopt; }
  std::optional<std::string> DirectoryPath(Directory directory) const override;
  std::optional<std::string> AssetsFileContent(std::string_view fileName) const override;
  std::optional<std::vector<std::uint8_t>> AssetsFileBytes(std::string_view fileName) const override;
  bool CanOpenURL(std::string_view) const override { return true; }
  bool AttachCurrentThread() override { return false; }
  float ScreenScaleFactor() const override { return 1.0f; }

  // The packed-file name inside the assets: the part after the first "!/assets/", or the name itself.
  static std::string PackedName(std::string_view fileName);

 private:
  std::optional<std::filesystem::path> ResolveFile(std::string_view fileName) const;

  Settings settings_;
  std::mutex workersMutex_;
  std::vector<std::thread> workers_;
};

}  // namespace BW::Native
