// Fetched remote values as the game takes them: any bytes as the body of a fetch, through the SDK
// stand-in, the provider and every typed getter, then the ads settings parsed from "ads_config".
// Nothing throws; a fetched JSON integer in 32 bits or a true/false reads as sent, and any other
// value of an int or bool key reads as the shipped default.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/core/FrameLoop.h"
#include "engine/json/Json.h"
#include "remote/RemoteConfigService.h"

namespace {

using BW::Fuzz::Require;

const std::string kDefaults = std::string(BW_ASSETS_DIR) + "/remote_config_defaults.json";

// A key reads as sent when the fetch sent a plain value of its kind, and as the shipped default
// when it sent nothing or something of another kind. Texts are skipped: "12" and "yes" are the
// SDK's own forms of an int and a bool.
template <class T>
void RequireSentOrDefault(const nlohmann::json& sent, const char* key, T read, T shipped) {
  if (!sent.is_object() || !sent.contains(key)) return Require(read == shipped, "an unsent key reads as the default", key);
  const nlohmann::json& value = sent[key];
  if (value.is_string()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (value.is_number()) return;  // 1 and 0 are the SDK's forms too
    if (value.is_boolean()) return Require(read == value.get<bool>(), "a sent bool reads as sent", key);
  } else if (value.is_number_integer()) {
    const bool inRange = value.is_number_unsigned()
                             ? value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                             : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                   value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
    if (inRange) return Require(read == static_cast<std::int32_t>(value.get<std::int64_t>()), "a sent int reads as sent", key);
  }
  Require(read == shipped, "a value of another kind reads as the default, never converted", key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static BW::Fuzz::QuietLog quiet;
  static engine::FrameLoop loop;
  const std::string body(BW::Fuzz::AsText(data, size));

  sdk::remoteconfig::RemoteConfig::Options options;
  options.fetcher = [body] { return engine::FromResult(sdk::remoteconfig::FetchAnswer{body, {}}); };
  BW::Remote::RemoteConfigService service(nullptr, std::make_shared<sdk::remoteconfig::RemoteConfig>(options), kDefaults);
  const engine::Task<> init = service.Initialize();
  Require(init.IsCompletedSuccessfully(), "the start ends at once when the fetch does");
  loop.Step(0);

  // Parsed as the stand-in parses it, so depth limits and stray bytes count the same way.
  nlohmann::json sent;
  std::string error;
  engine::ParseJsonText(body, sent, error);
  const BW::Remote::RemoteValues& values = service.GetRemoteValues();
  const auto id = static_cast<std::int32_t>(values.LevelsConfigId());
  Require(id >= 0 && id <= 10, "levels_config_id reads as a known configuration");
  RequireSentOrDefault(sent, "piggy_bank_capacity", values.PiggyBankCapacity(), 1500);
  RequireSentOrDefault(sent, "key_unlock_level", values.KeyUnlockLevel(), 5);
  RequireSentOrDefault(sent, "key_level_interval", values.KeyLevelInterval(), 4);
  RequireSentOrDefault(sent, "direction_hint_price", values.DirectionHintPrice(), 100);
  RequireSentOrDefault(sent, "shop_offers_variant", values.ShopOffersVariant(), 0);
  RequireSentOrDefault(sent, "rating_bots_config_id", values.RatingBotsConfigId(), 0);
  RequireSentOrDefault(sent, "ads_inter_min_progress_to_load", values.MinProgressToLoadInterstitial(), 2);
  RequireSentOrDefault(sent, "camera_bump_enabled", values.CameraBumpEnabled(), true);
  RequireSentOrDefault(sent, "rating_enabled", values.RatingEnabled(), true);
  RequireSentOrDefault(sent, "shop_guide_enabled", values.ShopGuideEnabled(), true);
  RequireSentOrDefault(sent, "multiplier_only_interstitials", values.MultiplierOnlyInterstitials(), false);
  RequireSentOrDefault(sent, "ads_b2b_enabled", values.EnableBackToBackLoading(), false);
  RequireSentOrDefault(sent, "ads_loading_auto_retry", values.AdsOverrideAutoRetry(), true);
  const float delays[] = {values.AdsLoadingMinDelay(), values.AdsLoadingMaxDelay()};
  for (const float delay : delays) Require(std::isfinite(delay), "a delay reads as a finite number");

  const auto& ads = values.AdsConfig();
  Require(ads != nullptr, "the ads settings exist after the start");
  Require(ads->placementConfigs.size() == ads->PlacementConfigsEx.size(), "every parsed placement reaches the library");
  for (const auto& [name, entry] : ads->PlacementConfigsEx)
    Require(ads->placementConfigs.count(name) == 1 && ads->placementConfigs.at(name).showEvery == entry->showEvery,
            "the library reads the parsed entry", name);
  Require(ads->defaultRewardedMinimumDelay.has_value(), "the rewarded interval is always given");
  (void)ads->defaultSkipConfig.ToString();
  return 0;
}
