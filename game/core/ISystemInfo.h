#pragma once

#include <string>

namespace BW::Core {

// Facts about the platform, the app and the device. Only Idfa is kept; everything else is read
// afresh on each call.
class ISystemInfo {
 public:
  virtual ~ISystemInfo() = default;

  virtual std::string Platform() const = 0;
  // "<version> (<build number>)".
  virtual std::string AppVersion() const = 0;
  virtual std::string BundleId() const = 0;
  virtual std::string VendorId() const = 0;
  // Empty until the boot stores the advertising id (which may itself be empty).
  virtual const std::string& Idfa() const = 0;
  virtual void SetIdfa(std::string idfa) = 0;
  virtual std::string Region() const = 0;
  virtual std::string DeviceType() const = 0;
  virtual std::string AppName() const = 0;
  // The two-letter language of Culture().
  virtual std::string Language() const = 0;
  virtual bool HasInternetConnection() const = 0;
  // The locale code the localisation has selected now ("en", "de-DE").
  virtual std::string Culture() const = 0;
  virtual bool IsVibroAllowed() const = 0;
};

}  // namespace BW::Core
