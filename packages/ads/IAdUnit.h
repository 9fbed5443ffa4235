#pragma once
// The ads library reaches an ad network only through these: the ad unit (one slot of the network
// that holds at most one loaded ad and shows it) and the provider (which starts the network and
// makes the units). All operations are called on the main thread, and every unit event is raised
// there.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdResults.h"
#include "ads/AdUnitsConfig.h"
#include "engine/core/Signal.h"

namespace BW::Ads {

class AdsControllerConfig;

// The ad a unit has loaded; replaced at every fill, cleared when a new load starts.
struct AdDetails {
  std::string AdUnit;
  std::string Network;
  std::optional<double> Revenue;
  std::string RevenueCurrency;
  std::string Mediation;
  friend bool operator==(const AdDetails&, const AdDetails&) = default;
};

namespace Info {

// One paid impression.
struct RevenuePaidInfo {
  Ad Type = Ad::Interstitial;
  double Revenue = 0;
  std::string Currency;
  std::string Placement;
  std::string Network;
  std::string AdUnitIdentifier;
  RevenueWaterfallInfo WaterfallInfo;
  std::string Mediation;
  std::optional<std::string> AdReviewCreativeId;
  std::string NetworkPlacementId;
};

// One click.
struct ClickInfo {
  Ad Type = Ad::Interstitial;
  std::string Placement;
  std::string Network;
  std::string NetworkPlacementId;
  std::optional<std::string> AdReviewCreativeId;
  std::string Mediation;
};

}  // namespace Info

namespace Providers {

enum class AdUnitStatus : std::int32_t { Empty = 0, LoadingScheduled = 1, Loading = 2, Filled = 3, Showing = 4 };
const char* EnumName(AdUnitStatus status);

class IAdUnit {
 public:
  virtual ~IAdUnit() = default;

  virtual const std::string& AdUnitId() const = 0;
  // Assigned by the creator right after creating the unit.
  virtual const Config::AdUnitSettingsPtr& Settings() const = 0;
  virtual void SetSettings(Config::AdUnitSettingsPtr settings) = 0;
  virtual Ad Type() const = 0;
  virtual AdChannel Channel() const = 0;
  virtual const std::optional<AdDetails>& LoadedAdDetails() const = 0;
  // The last failed load or show; a fill or a completed show clears it.
  virtual const std::optional<AdFailure>& LastFailure() const = 0;
  virtual AdUnitStatus Status() const = 0;
  virtual bool IsReady() const { return Status() == AdUnitStatus::Filled; }
  virtual void Load() = 0;
  // Loads after `seconds` of real time, only from Empty (see ScheduleLoadImpl).
  virtual void ScheduleLoad(double seconds) = 0;
  // Drops the loaded ad. No unit here supports it: logs and answers false.
  virtual bool Burn();

  engine::Signal<const Info::RevenuePaidInfo&> RevenuePaid;
  engine::Signal<IAdUnit&> Loaded;
  engine::Signal<IAdUnit&, const AdFailure&> LoadFailed;

  // The lowest price per impression in US dollars the network may fill at; none removes it.
  virtual bool SetPriceFloor(std::optional<double> cpi);
  // Replaces the settings' AutoRetry for the network's own retries; none hands it back to them.
  virtual bool OverrideAutoRetry(std::optional<bool> autoRetry);

 protected:
  // For the log lines of unsupported operations.
  virtual const char* ClassName() const = 0;
};

class IFullscreenAdUnit : public IAdUnit {
 public:
  using ShowCallback = std::function<void(const AdCallbackResult&)>;

  engine::Signal<const Info::ClickInfo&> Clicked;
  // Raised when a shown ad closes (ShowFailed: fails to display), before the show's callback.
  engine::Signal<IFullscreenAdUnit&, const std::string&, const AdCallbackResult&> Shown;
  engine::Signal<IFullscreenAdUnit&, const std::string&, const AdCallbackResult&> ShowFailed;
  // The callback is called exactly once: at once with a failure when the unit cannot show now,
  // with Busy when a later Show takes its place, or when the ad closes or fails to display.
  virtual void Show(const std::string& placement, ShowCallback callback) = 0;
};

class IInterstitialAdUnit : public IFullscreenAdUnit {};

class IRewardedAdUnit : public IFullscreenAdUnit {
 public:
  using LoadCallback = std::function<void(const AdCallbackResult&)>;
  // Registers the callback (Completed at the next fill; a failed load does not call it) and loads.
  virtual void Load(LoadCallback callback) = 0;
  using IAdUnit::Load;
  // Every waiting load callback receives the Timeout failure.
  virtual void StopLoading() = 0;
  virtual bool IsNotReadyDebug() const = 0;
  virtual void SetNotReadyDebug(bool value) = 0;
};

class IBannerAdUnit : public IAdUnit {
 public:
  virtual void Show(const std::string& placement) = 0;
  virtual void Hide() = 0;
  virtual void SetRefreshRate(double seconds) = 0;
  engine::Signal<IBannerAdUnit&, const std::string&, const AdCallbackResult&> BannerLoadFailed;
};

class IAdsProvider {
 public:
  virtual ~IAdsProvider() = default;
  virtual bool SupportsReserveAdChannel(Ad type) const = 0;
  // The callback tells whether the network started.
  virtual void Initialize(const AdsControllerConfig& config, std::function<void(bool)> callback) = 0;
  virtual std::shared_ptr<IInterstitialAdUnit> CreateInterstitialAdUnit(const Config::AdUnitSettingsPtr& settings) = 0;
  virtual std::shared_ptr<IRewardedAdUnit> CreateRewardedAdUnit(const Config::AdUnitSettingsPtr& settings) = 0;
  virtual std::shared_ptr<IBannerAdUnit> CreateBannerAdUnit(const Config::AdUnitSettingsPtr& settings) = 0;
  virtual void OpenDebugMenu() = 0;
  virtual void SetHasUserConsent(bool consent) = 0;
  virtual void SetDoNotSell(bool doNotSell) = 0;
  virtual void SetIsAgeRestrictedUser(bool ageRestricted) = 0;
};

class IAdsProviderFactory {
 public:
  virtual ~IAdsProviderFactory() = default;
  virtual std::shared_ptr<IAdsProvider> CreateProvider() = 0;
};

// The common state of a unit and its accessors; implementations add their network work.
template <class Interface>
class AdUnitImpl : public Interface {
 public:
  const std::string& AdUnitId() const override { return adUnitId_; }
  const Config::AdUnitSettingsPtr& Settings() const override { return settings_; }
  void SetSettings(Config::AdUnitSettingsPtr settings) override { settings_ = std::move(settings); }
  AdChannel Channel() const override { return channel_; }
  const std::optional<AdDetails>& LoadedAdDetails() const override { return loadedAdDetails_; }
  const std::optional<AdFailure>& LastFailure() const override { return lastFailure_; }
  AdUnitStatus Status() const override { return status_; }

 protected:
  explicit AdUnitImpl(const Config::AdUnitSettingsPtr& settings)
      : adUnitId_(settings ? settings->AndroidId : std::string()), channel_(settings ? settings->Channel : AdChannel::Main) {}

  std::string adUnitId_;
  Config::AdUnitSettingsPtr settings_;
  AdChannel channel_ = AdChannel::Main;
  std::optional<AdDetails> loadedAdDetails_;
  std::optional<AdFailure> lastFailure_;
  AdUnitStatus status_ = AdUnitStatus::Empty;
};

// "type=interstitial, channel=main[, network=X[, revenue=0.01 USD]]" for the fill logs.
std::string GetLogDetails(const IAdUnit& unit);

}  // namespace Providers

namespace Preloader {

class IAdsPreloader {
 public:
  virtual ~IAdsPreloader() = default;
  virtual void Initialize(std::function<void(bool)> callback) = 0;
  virtual void PreloadBanner(std::function<void()> done) = 0;
  virtual void PreloadInterstitial(std::function<void()> done) = 0;
  virtual void PreloadRewardedAd(std::function<void()> done) = 0;
};

class IAdsPreloaderFactory {
 public:
  virtual ~IAdsPreloaderFactory() = default;
  virtual std::shared_ptr<IAdsPreloader> CreateProvider(AdChannel channel) = 0;
};

}  // namespace Preloader

}  // namespace BW::Ads
