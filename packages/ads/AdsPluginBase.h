#pragma once
// The common ground of the library's plugins: the enabled and muted switches with their log lines,
// the controller's registry and session values, and empty reactions to the controller's news.
// The controller calls the news hooks whether or not the plugin is enabled, so a plugin that must
// stay quiet while disabled checks IsEnabled itself. Main thread only.

#include <memory>
#include <string>

#include "ads/IAdsController.h"
#include "ads/IAdsPlugin.h"

namespace BW::Ads {

class AdsPluginBase : public IAdsPlugin {
 public:
  explicit AdsPluginBase(IAdsController& adsController) : adsController_(adsController) {}

  std::shared_ptr<Conditions::IAdsConditions> ExtraConditions() override { return extraConditions_; }
  bool IsEnabled() const override { return isEnabled_; }
  void Enable() override;
  void Disable() override;

  bool Mute() const { return mute_; }
  void SetMute(bool mute);

  void OnAdLoaded(Providers::IAdUnit&) override {}
  void OnAdLoadFailed(Providers::IAdUnit&, const AdFailure&) override {}
  void OnAdShown(Providers::IAdUnit&, const std::string&, const AdCallbackResult&) override {}
  void OnGameProgressChanged(std::int32_t, std::int32_t) override {}

 protected:
  virtual void OnEnabled() = 0;
  virtual void OnDisabled() = 0;
  virtual void OnMuteChanged() {}
  // The class name the log lines give.
  virtual const char* PluginName() const = 0;

  void SetExtraConditions(std::shared_ptr<Conditions::IAdsConditions> conditions) {
    extraConditions_ = std::move(conditions);
  }
  IAdsController& Controller() const { return adsController_; }
  const AdUnits& Units() const { return adsController_.Units(); }
  IAdsSessionValues& SessionValues() const { return adsController_.SessionValues(); }

 private:
  IAdsController& adsController_;
  std::shared_ptr<Conditions::IAdsConditions> extraConditions_;
  bool isEnabled_ = false;
  bool mute_ = false;
};

}  // namespace BW::Ads
