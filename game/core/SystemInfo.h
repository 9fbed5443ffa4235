/*
 * Answers questions about the app and the machine by passing each one to its source at the moment
 * it is asked. Apart from the identity and idfa_, no answer is kept here, so a changed locale or
 * network state shows in the next call. The shim and the device functions are called without a
 * check, so they must be set at construction.
 */
#pragma once

#include <functional>
#include <memory>

#include "core/AppIdentity.h"
#include "core/ISystemInfo.h"
#include "engine/localization/LocalizationSettings.h"
#include "native/INativeShim.h"

namespace BW::Core {

// System facts from the build's identity, the native shim, the localisation and the device.
class SystemInfo final : public ISystemInfo {
 public:
  // What the engine knows about the machine; the defaults read this desktop.
  struct Device {
    std::function<std::string()> uniqueIdentifier;
    std::function<std::string()> model;
    std::function<bool()> internetReachable;
    static Device Desktop();
  };

  // localization is kept by reference and must outlive this object. The shim is shared, so it
  // lives at least as long as this object.
  SystemInfo(AppIdentity identity, std::shared_ptr<Native::INativeShim> shim,
             engine::LocalizationSettings& localization = engine::LocalizationSettings::Shared(),
             Device device = Device::Desktop());

  std::string Platform() const override { return shim_->OperatingSystem(); }
  std::string AppVersion() const override;
  std::string BundleId() const override { return identity_.bundleId; }
  std::string VendorId() const override { return device_.uniqueIdentifier(); }
  const std::string& Idfa() const override { return idfa_; }
  void SetIdfa(std::string idfa) override { idfa_ = std::move(idfa); }
  std::string Region() const override { return shim_->LocaleCurrentRegionCode(); }
  std::string DeviceType() const override { return device_.model(); }
  std::string AppName() const override { return identity_.productName; }
  std::string Language() const override;
  bool HasInternetConnection() const override { return device_.internetReachable(); }
  std::string Culture() const override { return localization_.SelectedLocale(); }
  bool IsVibroAllowed() const override { return true; }

 private:
  AppIdentity identity_;
  std::shared_ptr<Native::INativeShim> shim_;
  engine::LocalizationSettings& localization_;
  Device device_;
  // Empty until SetIdfa is called. Idfa hands out a reference to it, so a later SetIdfa shows
  // through that reference.
  std::string idfa_;
};

}  // namespace BW::Core
