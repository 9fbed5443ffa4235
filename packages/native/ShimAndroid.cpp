/*
 * Answers the shim interface by calling the phone's bridge and shaping what comes back: the
 * version code becomes text, absent locale texts become empty strings, and the advertising id
 * arrives later through a listener object. Asset reads look on the disk first and turn to the
 * bridge only when no regular file is there.
 */
#include "native/ShimAndroid.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/localization/CompositeFormat.h"
#include "native/PackedFiles.h"

namespace BW::Native {
namespace {

// The phone's listener: turns whatever the phone side answers into the callback's value.
class AdIdListener final : public OnGoogleAdIdRead {
 public:
  explicit AdIdListener(std::function<void(std::optional<std::string>)> callback) : callback_(std::move(callback)) {}

  // An empty string still counts as an answer and is passed on as such; only a value that is
  // neither text nor object ends as nullopt.
  void onGoogleAdIdRead(const BridgeValue& id) override {
    if (const auto* text = std::get_if<std::string>(&id)) return callback_(*text);
    if (const auto* object = std::get_if<BridgeObject>(&id)) return callback_(object->text);
    callback_(std::nullopt);
  }

 private:
  std::function<void(std::optional<std::string>)> callback_;
};

// A regular file at fileName, read whole without asking the phone side; nullopt when there is none.
template <class Container>
std::optional<std::optional<Container>> ReadRegularFile(std::string_view fileName) {
  const std::filesystem::path path(fileName);
  // With an error code, a lookup that fails counts as "no regular file" instead of throwing.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  // The two optionals mean different things. An empty outer one says there is no regular file, so
  // the caller goes on to the bridge; an empty inner one says the file is there but could not be
  // read, which ends the search.
  auto content = ReadWholeFile<Container>(path);
  if (!content) engine::LogError("Native: cannot read " + path.string());
  return content;
}

void LogMissing(const std::string& name) { engine::LogError("Native: packed file not found: " + name); }

}  // namespace

ShimAndroid::ShimAndroid(std::shared_ptr<IAndroidBridge> wrapper, std::string deviceIdentifier)
    : wrapper_(std::move(wrapper)), deviceIdentifier_(std::move(deviceIdentifier)) {}

std::string ShimAndroid::ApplicationBuildNumber() const { return std::to_string(wrapper_->versionCode()); }

std::string ShimAndroid::DevicePlatform() const {
  const bool tablet = wrapper_->isTablet();
  if (wrapper_->isTV()) return "AndroidTV";
  return tablet ? "Tablet" : "Phone";
}

std::string ShimAndroid::OperatingSystem() const {
  const engine::FormatArgument level[] = {wrapper_->sdkVersion()};
  return engine::FormatComposite("Android {0}", level);
}

int ShimAndroid::SdkVersion() const { return wrapper_->sdkVersion(); }
std::string ShimAndroid::LocaleCurrentRegionCode() const { return wrapper_->regionCode().value_or(""); }
std::string ShimAndroid::LocalePreferredLanguage() const { return wrapper_->preferredLanguage().value_or(""); }
std::string ShimAndroid::NetworkAcceptLanguages() const { return wrapper_->networkAcceptLanguages().value_or(""); }
std::optional<std::string> ShimAndroid::TimeZoneId() const { return wrapper_->timeZone(); }
std::optional<std::string> ShimAndroid::RawAndroidId() const { return wrapper_->getAndroidId(); }
bool ShimAndroid::CanOpenURL(std::string_view url) const { return wrapper_->canOpenUrl(std::string(url)); }

void ShimAndroid::AdvertisingIdentifierAsync(std::function<void(std::optional<std::string>)> callback) {
  // The listener owns the callback and holds nothing of the shim, so delivering a late answer does
  // not need the shim to be alive.
  wrapper_->getGoogleAdId(std::make_shared<AdIdListener>(std::move(callback)));
}

std::optional<std::string> ShimAndroid::DirectoryPath(Directory directory) const {
  switch (directory) {
    case Directory::Cache:
      return wrapper_->cacheDirectory();
    case Directory::ApplicationSupport:
      return wrapper_->applicationSupportDirectory();
  }
  return std::nullopt;  // a value from outside the enumeration: no call
}

std::optional<std::string> ShimAndroid::AssetsFileContent(std::string_view fileName) const {
  // This tests the outer optional only, so an unreadable file returns nullopt here without a
  // bridge call.
  if (auto file = ReadRegularFile<std::string>(fileName)) return *file;
  const std::string name = PackedName(fileName);
  auto content = wrapper_->assetsFileContent(name);
  if (!content) LogMissing(name);
  return content;
}

std::optional<std::vector<std::uint8_t>> ShimAndroid::AssetsFileBytes(std::string_view fileName) const {
  if (auto file = ReadRegularFile<std::vector<std::uint8_t>>(fileName)) return *file;
  const std::string name = PackedName(fileName);
  auto bytes = wrapper_->assetsFileBytes(name);
  // An empty array is a found file and comes back as empty bytes; any other kind of answer is
  // treated as missing.
  if (auto* array = std::get_if<std::vector<std::uint8_t>>(&bytes)) return std::move(*array);
  LogMissing(name);
  return std::nullopt;
}

}  // namespace BW::Native
