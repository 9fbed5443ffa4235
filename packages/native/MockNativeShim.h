/*
 * Lets a test script the shim's answers and check which calls were made, using GoogleMock. Every
 * mocked method is marked override, so a signature that drifts from the interface stops the build.
 * A call with no action set returns GoogleMock's default: 0, false, an empty string or an empty
 * optional.
 */
#pragma once
// A scriptable shim for tests (GoogleMock).

#include <gmock/gmock.h>

#include "native/INativeShim.h"

namespace BW::Native {

class MockNativeShim : public INativeShim {
 public:
  MOCK_METHOD(std::string, ApplicationBuildNumber, (), (const, override));
  MOCK_METHOD(std::string, DevicePlatform, (), (const, override));
  MOCK_METHOD(std::string, OperatingSystem, (), (const, override));
  MOCK_METHOD(int, SdkVersion, (), (const, override));
  MOCK_METHOD(std::string, LocaleCurrentRegionCode, (), (const, override));
  MOCK_METHOD(std::string, LocalePreferredLanguage, (), (const, override));
  MOCK_METHOD(std::string, NetworkAcceptLanguages, (), (const, override));
  MOCK_METHOD(std::optional<std::string>, TimeZoneId, (), (const, override));
  MOCK_METHOD(std::string, VendorIdentifier, (), (const, override));
  // The mock does not run the callback by itself: a test that waits for an id must set an action
  // that invokes the argument.
  MOCK_METHOD(void, AdvertisingIdentifierAsync, (std::function<void(std::optional<std::string>)>), (override));
  MOCK_METHOD(std::optional<std::string>, RawAndroidId, (), (const, override));
  MOCK_METHOD(std::optional<std::string>, DirectoryPath, (Directory), (const, override));
  MOCK_METHOD(std::optional<std::string>, AssetsFileContent, (std::string_view), (const, override));
  MOCK_METHOD(std::optional<std::vector<std::uint8_t>>, AssetsFileBytes, (std::string_view), (const, override));
  MOCK_METHOD(bool, CanOpenURL, (std::string_view), (const, override));
  MOCK_METHOD(bool, AttachCurrentThread, (), (override));
  MOCK_METHOD(float, ScreenScaleFactor, (), (const, override));
};

}  // namespace BW::Native
