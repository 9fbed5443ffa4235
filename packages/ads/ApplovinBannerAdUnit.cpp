/*
 * Drives the SDK's bottom banner from a small state kept here: Load creates it, and Show and Hide
 * switch its status but do nothing until Load has run. SDK events come the other way: a handler
 * copies the event's data and posts a task to the frame loop, and the task updates the unit and
 * raises its events if the unit still lives. Those tasks leave the status alone, so a load result
 * does not move it.
 */
#include "ads/ApplovinBannerAdUnit.h"

#include <cmath>

#include "ads/AdsDebug.h"
#include "ads/ApplovinAdInfoUtils.h"
#include "ads/ScheduleLoadUtility.h"
#include "engine/core/Log.h"

namespace BW::Ads::Providers {

std::shared_ptr<ApplovinBannerAdUnit> ApplovinBannerAdUnit::Create(
    const Config::AdUnitSettingsPtr& settings, std::shared_ptr<const IApplovinAdsSettings> adsSettings,
    std::shared_ptr<sdk::mediation::SimMediationSdk> sdk, engine::FrameLoop& loop) {
  std::shared_ptr<ApplovinBannerAdUnit> unit(new ApplovinBannerAdUnit(settings, std::move(adsSettings), std::move(sdk), loop));
  // Subscribe has to follow construction: weak_from_this is empty until a shared pointer owns the
  // unit, and handlers holding an empty pointer would drop their events.
  unit->Subscribe();
  return unit;
}

ApplovinBannerAdUnit::ApplovinBannerAdUnit(const Config::AdUnitSettingsPtr& settings,
                                           std::shared_ptr<const IApplovinAdsSettings> adsSettings,
                                           std::shared_ptr<sdk::mediation::SimMediationSdk> sdk, engine::FrameLoop& loop)
    : AdUnitImpl(settings), adsSettings_(std::move(adsSettings)), sdk_(std::move(sdk)), loop_(loop) {}

ApplovinBannerAdUnit::~ApplovinBannerAdUnit() {
  // The ids are matched to events by position, so this order must follow the one in Subscribe.
  if (subscriptions_.size() < 3) return;
  sdk_->Banners.LoadFailed.Unsubscribe(subscriptions_[0]);
  sdk_->Banners.Loaded.Unsubscribe(subscriptions_[1]);
  sdk_->Banners.RevenuePaid.Unsubscribe(subscriptions_[2]);
}

void ApplovinBannerAdUnit::Subscribe() {
  std::weak_ptr<ApplovinBannerAdUnit> weak = weak_from_this();
  // The handlers take the loop by pointer and the unit only weakly, so the loop must outlive the
  // subscriptions.
  engine::FrameLoop* loop = &loop_;
  // The banner's loaded and failed events are taken whatever their unit id: there is one banner.
  subscriptions_.push_back(sdk_->Banners.LoadFailed.Subscribe(
      [weak, loop](const std::string&, const sdk::mediation::ErrorInfo& error) {
        loop->Post([weak, error] {
          auto self = weak.lock();
          if (!self) return;
          engine::Log(engine::LogLevel::Info,
                      "[ads] banner load failed " + std::to_string(error.Code) + ", " + error.ToString());
          // A failed refresh clears the details but not the status, so a banner on screen stays
          // Showing.
          self->loadedAdDetails_.reset();
          AdFailure failure = AdFailure::FromLoadError(error.Code, AdFailureReason::FailedToLoad);
          failure.WaterfallInfo = Info::WaterfallFromErrorInfo(&error);
          self->lastFailure_ = failure;
          // The failure is stored before the events go out, so a listener that asks the unit finds
          // it there.
          self->LoadFailed.Raise(*self, failure);
          self->BannerLoadFailed.Raise(*self, self->placement_,
                                       AdCallbackResult::FromLoadFailure(error.Code, AdFailureReason::FailedToLoad));
        });
      }));
  subscriptions_.push_back(
      sdk_->Banners.Loaded.Subscribe([weak, loop](const std::string&, const sdk::mediation::AdInfo& info) {
        loop->Post([weak, info] {
          auto self = weak.lock();
          if (!self) return;
          engine::Log(engine::LogLevel::Info, "[ads] banner loaded " + info.NetworkName);
          self->loadedAdDetails_ = ApplovinAdInfoUtils::ToAdDetails(info);
          self->lastFailure_.reset();
          self->Loaded.Raise(*self);
        });
      }));
  subscriptions_.push_back(sdk_->Banners.RevenuePaid.Subscribe(
      [weak, loop, id = adUnitId_](const std::string& unitId, const sdk::mediation::AdInfo& info) {
        // Negative revenue is dropped here, while zero is passed on.
        if (unitId != id || info.Revenue < 0) return;
        loop->Post([weak, info] {
          if (auto self = weak.lock()) {
            self->RevenuePaid.Raise(
                ApplovinAdInfoUtils::ToRevenuePaidInfo(info, Ad::Banner, self->placement_, std::nullopt));
          }
        });
      }));
}

void ApplovinBannerAdUnit::Load() {
  if (isCreated_) return;
  isCreated_ = true;
  // Filled is set at creation, before the network has answered; the Loaded event comes later.
  status_ = AdUnitStatus::Filled;
  loadedAdDetails_.reset();
  // The floor goes in before CreateBanner: 0.002 set beforehand is sent as "2".
  if (cpm_) {
    sdk_->Banners.SetBannerExtraParameter(adUnitId_, AdsConstants::APPLOVIN_BIDFLOOR_KEY, Tools::InvariantNumber(*cpm_));
  }
  sdk_->Banners.CreateBanner(adUnitId_, sdk::mediation::BannerPosition::BottomCenter);
  sdk_->Banners.SetBannerBackgroundColor(adUnitId_, 0, 0, 0, 0);
}

void ApplovinBannerAdUnit::ScheduleLoad(double seconds) { Tools::ScheduleLoadImpl(shared_from_this(), status_, seconds); }

void ApplovinBannerAdUnit::Show(const std::string& placement) {
  if (!isCreated_) return;
  placement_ = placement;
  status_ = AdUnitStatus::Showing;
  sdk_->Banners.SetBannerPlacement(adUnitId_, placement);
  sdk_->Banners.ShowBanner(adUnitId_);
}

void ApplovinBannerAdUnit::Hide() {
  if (!isCreated_) return;
  // Back to Filled, not Empty: the banner still exists, and Show can bring it back without a load.
  status_ = AdUnitStatus::Filled;
  sdk_->Banners.HideBanner(adUnitId_);
}

void ApplovinBannerAdUnit::SetRefreshRate(double seconds) {
  // By default nearbyint takes a half to the even neighbour: 30.5 gives 30 and 31.5 gives 32.
  const auto whole = static_cast<std::int32_t>(std::nearbyint(seconds));
  const std::string text = std::to_string(whole);
  Tools::AdsDebug::Log("Setting Applovin banner refresh rate to " + text + "s");
  sdk_->Banners.SetBannerExtraParameter(adUnitId_, AdsConstants::APPLOVIN_BANNER_REFRESH_RATE_KEY, text);
}

bool ApplovinBannerAdUnit::SetPriceFloor(std::optional<double> cpi) {
  // Passing no value clears the stored floor.
  cpm_ = cpi ? std::optional(Tools::FloorCpm(*cpi)) : std::nullopt;
  return true;
}

}  // namespace BW::Ads::Providers
