/*
 * Reads the ads settings JSON into an AdsSettingsAsset and later turns that asset into the
 * controller config for a run. FromText and FromFile pass Read to a shared sdk helper, and Read
 * walks the document through one JsonReader, with small functions for the nested blocks. A value
 * those functions reject is reported on the reader and replaced by a default, so one bad field
 * does not stop the rest; Read appends the errors to the caller's list at the end. Prepare belongs
 * after loading: it joins the unit lists and writes the per-run values into the asset's own
 * controller.
 */
#include "ads/AdsSettingsAsset.h"

#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "sdk/delivery/JsonRecordText.h"

namespace BW::Ads {

namespace {

// An absent channel counts as Main silently. An unknown text such as "Reserve" also gives Main but
// is reported, as the comparison is case-sensitive.
AdChannel ReadChannel(engine::JsonReader& reader) {
  const std::string text = reader.StringOr("channel", "main");
  if (text == "main") return AdChannel::Main;
  if (text == "reserve") return AdChannel::Reserve;
  if (text == "postbid") return AdChannel::Postbid;
  if (text == "second_inter") return AdChannel::SecondInter;
  reader.Fail("channel", "must be \"main\", \"reserve\", \"postbid\" or \"second_inter\"; \"main\" stands");
  return AdChannel::Main;
}

Tools::RangeFilter ReadRange(engine::JsonReader& reader, std::string_view field) {
  Tools::RangeFilter range;
  if (!reader.Has(field)) return range;
  if (!Tools::RangeFilter::TryParse(reader.String(field), range)) {
    reader.Fail(field, "must be a range such as \"(3..10)\", \"(3..)\" or \"(any)\"; \"(any)\" stands");
    // Reset in case the failed parse wrote part of its result, so that the value matches what the
    // message promises.
    range = Tools::RangeFilter();
  }
  return range;
}

Config::AdUnitSettingsPtr ReadUnit(engine::JsonReader& reader) {
  auto settings = std::make_shared<Config::AdUnitSettings>(reader.String("name"), reader.StringOr("ios_id", ""),
                                                           reader.String("android_id"), ReadChannel(reader));
  settings->CanBeFallback = reader.BoolOr("can_be_fallback", true);
  settings->AutoRetry = reader.BoolOr("auto_retry", true);
  settings->CanOverrideAutoRetry = reader.BoolOr("can_override_auto_retry", false);
  settings->ForceBackToBackLoading = reader.BoolOr("force_back_to_back_loading", false);
  settings->CanOverrideRetryDelay = reader.BoolOr("can_override_retry_delay", false);
  settings->ActiveDays = ReadRange(reader, "active_days");
  settings->ProgressToLoad = ReadRange(reader, "progress_to_load");
  settings->ProgressToShow = ReadRange(reader, "progress_to_show");
  // Checked last, so errors in the unit's other fields are still reported. The Android id alone
  // decides: a blank ios_id is accepted. The null makes ReadUnits skip this unit and keep the
  // others in file order.
  if (!Config::AdUnitsConfig::IsValidAdUnitId(settings->AndroidId)) {
    reader.Fail("android_id", "is blank; the unit is left out");
    return nullptr;
  }
  return settings;
}

std::vector<Config::AdUnitSettingsPtr> ReadUnits(engine::JsonReader& reader, std::string_view field) {
  std::vector<Config::AdUnitSettingsPtr> units;
  for (auto& item : reader.ObjectsOr(field)) {
    if (auto unit = ReadUnit(item)) units.push_back(std::move(unit));
  }
  return units;
}

// Accepts 0 up to, but not including, 1e9; NaN fails the first comparison and so takes the
// fallback too. A reserve_interstitial_preload_delay of -2, for example, is reported and becomes
// 3.
float NonNegative(engine::JsonReader& reader, std::string_view field, float fallback) {
  const float value = reader.FloatOr(field, fallback);
  if (value >= 0 && value < 1e9f) return value;
  reader.Fail(field, "must be a number of seconds, 0 or more; the default stands");
  return fallback;
}

// Keeps "no floor" apart from a floor of 0: an absent or rejected price gives nullopt, while 0 is
// returned as a price.
std::optional<double> OptionalPrice(engine::JsonReader& reader, std::string_view field) {
  if (!reader.Has(field)) return std::nullopt;
  // The -1 fallback lies outside the accepted range, so it ends in the error branch instead of
  // passing for a price.
  const double value = reader.Double(field, -1);
  if (value >= 0 && value < 1e6) return value;
  reader.Fail(field, "must be a price of 0 or more; no floor");
  return std::nullopt;
}

// Without the platform object the ids stay as they are; with it all six below are overwritten, and
// a missing one becomes an empty string.
void ReadIds(engine::JsonReader& reader, std::string_view field, PlatformAdUnitIds& ids) {
  auto platform = reader.ObjectOr(field);
  if (!platform) return;
  ids.BannerAdUnitId = platform->StringOr("banner", "");
  ids.InterstitialAdUnitId = platform->StringOr("interstitial", "");
  ids.RewardedAdUnitId = platform->StringOr("rewarded", "");
  ids.InterstitialReserveAdUnitId = platform->StringOr("interstitial_reserve", "");
  ids.RewardedReserveAdUnitId = platform->StringOr("rewarded_reserve", "");
  ids.InterstitialSecondAdUnitId = platform->StringOr("interstitial_second", "");
}

void ReadController(engine::JsonReader& reader, AdsControllerConfig& config) {
  config.useReserveAdChannel = reader.BoolOr("use_reserve_ad_channel", false);
  config.canFallbackToInterstitial = reader.BoolOr("can_fallback_to_interstitial", false);
  config.canFallbackToDoubleInterstitial = reader.BoolOr("can_fallback_to_double_interstitial", false);
  config.reserveInterstitialPreloadDelay = NonNegative(reader, "reserve_interstitial_preload_delay", 3);
  config.reserveRewardedPreloadDelay = NonNegative(reader, "reserve_rewarded_preload_delay", 5);
  config.useDoubleInterstitials = reader.BoolOr("use_double_interstitials", false);
  config.secondInterstitialPreloadDelay = NonNegative(reader, "second_interstitial_preload_delay", 3);
  config.adUnitsPreloadInterval = NonNegative(reader, "ad_units_preload_interval", 5);
  config.useCustomBannerRefreshRate = reader.BoolOr("use_custom_banner_refresh_rate", false);
  config.bannerRefreshRate = NonNegative(reader, "banner_refresh_rate", 0);
  config.bannerFirstSessionLockDuration = NonNegative(reader, "banner_first_session_lock_duration", 0);
  const std::string strategy = reader.StringOr("loading_strategy", "parallel");
  // Only "sequential" leads to an assignment. For "parallel" or an unknown text the strategy the
  // config came in with remains, so the default in AdsControllerConfig has to be the parallel one.
  if (strategy == "sequential") {
    config.loadingStrategy = AdsLoadingStrategy::Sequential;
  } else if (strategy != "parallel") {
    reader.Fail("loading_strategy", "must be \"parallel\" or \"sequential\"; \"parallel\" stands");
  }
  config.BannerLockDays = reader.IntOr("banner_lock_days", 0);
  if (auto postbid = reader.ObjectOr("postbid")) {
    auto record = std::make_shared<Config::PostbidConfig>();
    record->Enabled = postbid->BoolOr("enabled", false);
    record->PostbidCoefficient = postbid->DoubleOr("coefficient", 1);
    record->ConsecutiveShowLimit = postbid->IntOr("consecutive_show_limit", 0);
    record->ReductionPercentage = postbid->FloatOr("reduction_percentage", 0);
    // Negated so that NaN is rejected as well. The value is a fraction: 0.25 passes, while 25 is
    // reported and becomes 0.
    if (!(record->ReductionPercentage >= 0 && record->ReductionPercentage <= 1)) {
      postbid->Fail("reduction_percentage", "must be a fraction between 0 and 1; 0 stands");
      record->ReductionPercentage = 0;
    }
    // The two limits turn an absent or rejected price into 0, while the two floors below keep it
    // as nullopt.
    record->RewardedReductionLimit = OptionalPrice(*postbid, "rewarded_reduction_limit").value_or(0);
    record->InterstitialReductionLimit = OptionalPrice(*postbid, "interstitial_reduction_limit").value_or(0);
    record->DefaultRewardedPriceFloor = OptionalPrice(*postbid, "default_rewarded_price_floor");
    record->DefaultInterstitialPriceFloor = OptionalPrice(*postbid, "default_interstitial_price_floor");
    config.SetPostbid(record);
  }
}

// No field here sets preloadedChannels, which keeps its default of Main alone.
AdsSettingsAsset Read(const nlohmann::json& json, std::string_view source, std::vector<std::string>& errors) {
  AdsSettingsAsset asset;
  engine::JsonReader reader(json, std::string(source));
  asset.applovin->sdkKey = reader.StringOr("sdk_key", "");
  asset.applovin->startAdsMuted = reader.BoolOr("start_ads_muted", true);
  asset.applovin->adReviewCreativeIdTimeout = reader.FloatOr("ad_review_creative_id_timeout", -1);
  ReadIds(reader, "android", asset.applovin->android);
  ReadIds(reader, "ios", asset.applovin->ios);
  // Runs after both id blocks, so it works on the ids from the file.
  asset.applovin->ResetPlatformDefaultValues();
  if (auto amazon = reader.ObjectOr("amazon")) {
    asset.amazon->androidAmazonAppId = amazon->StringOr("app_id", "");
    asset.amazon->androidInterstitialSlotId = amazon->StringOr("interstitial_slot", "");
    asset.amazon->androidRewardedSlotId = amazon->StringOr("rewarded_slot", "");
    asset.amazon->androidBannerPhoneSlotId = amazon->StringOr("banner_phone_slot", "");
    asset.amazon->androidBannerTabletSlotId = amazon->StringOr("banner_tablet_slot", "");
  }
  if (auto controller = reader.ObjectOr("controller")) ReadController(*controller, asset.controller);
  asset.extraInterstitials = ReadUnits(reader, "extra_interstitials");
  asset.extraRewarded = ReadUnits(reader, "extra_rewarded");
  for (const auto& error : reader.Errors()) errors.push_back(error);
  return asset;
}

}  // namespace

AdsSettingsAsset AdsSettingsAsset::FromText(std::string_view text, std::string_view source,
                                            std::vector<std::string>& errors) {
  return sdk::ReadJsonRecordText<AdsSettingsAsset>(text, source, errors, "the default ads settings are used", Read);
}

AdsSettingsAsset AdsSettingsAsset::FromFile(const std::filesystem::path& path, std::vector<std::string>& errors) {
  // The source is the bare file name, so errors name the file without its directory.
  return sdk::ReadJsonRecordFile<AdsSettingsAsset>(path, path.filename().string(), errors,
                                                   "the default ads settings are used", Read);
}

AdsControllerConfig AdsSettingsAsset::Prepare(bool enableBackToBackLoading, std::int32_t minProgressToLoadInterstitial) {
  applovin->ResetPlatformDefaultValues();
  Config::AdUnitsConfig units = applovin->GetAdUnits();
  // The extra units join the lists before the loop below, so its progress rule reaches them too.
  units.Interstitials->insert(units.Interstitials->end(), extraInterstitials.begin(), extraInterstitials.end());
  units.RewardedAds->insert(units.RewardedAds->end(), extraRewarded.begin(), extraRewarded.end());
  // Replaces any progress_to_load read from the file: with a minimum of 5, each interstitial gets
  // a range from 5 with no upper end. The records are held by shared pointers, so those in
  // extraInterstitials change as well; rewarded units keep their own range.
  for (auto& settings : *units.Interstitials) {
    settings->ProgressToLoad = Tools::RangeFilter(minProgressToLoadInterstitial, std::nullopt);
  }
  controller.SetAdUnits(units);
  controller.bannerInitialPlacement = "gameplay_bottom";
  controller.enableBackToBackLoading = enableBackToBackLoading;
  return controller;
}

}  // namespace BW::Ads
