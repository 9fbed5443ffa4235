#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace BW::Native {

enum class Directory : std::int32_t { Cache = 0, ApplicationSupport = 1 };

// One platform's access to device facts and services the engine does not give: build number,
// device class, locale, identifiers, the advertising id, app directories and packed files.
// Members are called on the main thread; only the advertising-id answer may come on another.
class INativeShim {
 public:
  virtual ~INativeShim() = default;

  virtual std::string ApplicationBuildNumber() const = 0;
  // "AndroidTV", "Tablet", "Phone" or "Desktop".
  virtual std::string DevicePlatform() const = 0;
  virtual std::string OperatingSystem() const = 0;
  virtual int SdkVersion() const = 0;
  virtual std::string LocaleCurrentRegionCode() const = 0;
  virtual std::string LocalePreferredLanguage() const = 0;
  virtual std::string NetworkAcceptLanguages() const = 0;
  virtual std::optional<std::string> TimeZoneId() const = 0;
  virtual std::string VendorIdentifier() const = 0;
  // Calls back once with the id, or nullopt when the device has none. The call may come on another
  // thread, after this returns; receivers switch to the main thread before touching game state.
  virtual void AdvertisingIdentifierAsync(std::function<void(std::optional<std::string>)> callback) = 0;
  virtual std::optional<std::string> RawAndroidId() const = 0;
  // nullopt for a directory this platform does not have.
  virtual std::optional<std::string> DirectoryPath(Directory directory) const = 0;
  // The whole file, looked up as a regular file first and then among the packed files (everything
  // up to the first "!/assets/" is dropped); nullopt, with an error naming the file, when missing.
  virtual std::optional<std::string> AssetsFileContent(std::string_view fileName) const = 0;
  virtual std::optional<std::vector<std::uint8_t>> AssetsFileBytes(std::string_view fileName) const = 0;
  virtual bool CanOpenURL(std::string_view url) const = 0;
  virtual bool AttachCurrentThread() = 0;
  virtual float ScreenScaleFactor() const = 0;
};

}  // namespace BW::Native
