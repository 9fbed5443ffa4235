#pragma once
// The phone side of the native bridge as the Android shim sees it: the methods of the maker's
// Android class com.bramblewick.mobile.utilities.NativeBridge (named as they are there) and the
// listener interface OnGoogleAdIdRead. On a phone a JNI binding implements it; here tests script it.
// Calls may throw; the shim lets such errors reach its caller.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace BW::Native {

// Another object of the phone side, known by what its toString() gives.
struct BridgeObject {
  std::string text;
};

// What the phone side hands back where its type is not fixed: null, the value wanted, or some
// other object.
using BridgeValue = std::variant<std::monostate, std::string, BridgeObject>;
using BridgeBytes = std::variant<std::monostate, std::vector<std::uint8_t>, BridgeObject>;

// com.bramblewick.mobile.utilities.OnGoogleAdIdRead: called once, on a thread of the phone side.
class OnGoogleAdIdRead {
 public:
  virtual ~OnGoogleAdIdRead() = default;
  virtual void onGoogleAdIdRead(const BridgeValue& id) = 0;
};

class IAndroidBridge {
 public:
  virtual ~IAndroidBridge() = default;

  virtual int versionCode() = 0;
  virtual int sdkVersion() = 0;
  virtual bool isTablet() = 0;
  virtual bool isTV() = 0;
  virtual bool canOpenUrl(const std::string& url) = 0;
  // Texts the phone side may leave null.
  virtual std::optional<std::string> regionCode() = 0;
  virtual std::optional<std::string> preferredLanguage() = 0;
  virtual std::optional<std::string> networkAcceptLanguages() = 0;
  virtual std::optional<std::string> timeZone() = 0;
  virtual std::optional<std::string> getAndroidId() = 0;
  virtual std::optional<std::string> cacheDirectory() = 0;
  virtual std::optional<std::string> applicationSupportDirectory() = 0;
  virtual std::optional<std::string> assetsFileContent(const std::string& name) = 0;
  // A byte array, null, or something that is not a byte array.
  virtual BridgeBytes assetsFileBytes(const std::string& name) = 0;
  // Returns at once; the listener is called later, on a thread of the phone side.
  virtual void getGoogleAdId(std::shared_ptr<OnGoogleAdIdRead> listener) = 0;
};

}  // namespace BW::Native
