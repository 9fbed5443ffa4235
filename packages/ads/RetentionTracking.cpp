/*
 * Keeps a stored count of the days on which the app was launched, holds banners back by session
 * time or install age, and picks ad cooldowns by retention day. The count is loaded, recalculated
 * and saved in one call. The banner locks hold a dependency at false, and a detached task sets it
 * to true later. Cooldown selection keeps no state and takes the retention day from its caller.
 */
#include "ads/RetentionTracking.h"

#include <nlohmann/json.hpp>

#include "engine/async/Task.h"
#include "engine/json/Json.h"

namespace BW::Ads::Tools {

namespace {
// Counts calendar days, so 23:59 and 00:01 the next day are one day apart.
std::int64_t LocalDayNumber(engine::DateTime value) {
  return value.Date().Ticks() / engine::TimeSpan::TicksPerDay;
}
}  // namespace

RetentionTracking::RetentionUserData RetentionTracking::UpdateRetentionDay(engine::DateTime now) {
  auto record = RecalculateRetentionData(now, LoadRetentionData());
  SaveRetentionData(record);
  return record;
}

std::optional<RetentionTracking::RetentionUserData> RetentionTracking::LoadRetentionData() const {
  if (!preferences_.HasKey(kKey)) return std::nullopt;
  nlohmann::json json;
  std::string error;
  if (!engine::TryParseJson(preferences_.GetString(kKey), json, error, kKey)) return std::nullopt;
  engine::JsonReader reader(json, kKey);
  // The default of -1 makes a missing day fail the range check below, which also keeps the cast to
  // 32 bits exact.
  const std::int64_t day = reader.Int64("RetentionDay", -1);
  const auto launch = engine::DateTime::ParseIso(reader.String("LastLaunch"));
  if (!reader.Ok() || day < 0 || day > 0xffffffffLL || !launch) return std::nullopt;
  return RetentionUserData{static_cast<std::uint32_t>(day), *launch};
}

RetentionTracking::RetentionUserData RetentionTracking::RecalculateRetentionData(
    engine::DateTime now, const std::optional<RetentionUserData>& persisted) {
  // An unreadable record arrives here as none too, so the count starts again at day 0.
  if (!persisted) return {0, now};
  const std::int64_t days = LocalDayNumber(now) - LocalDayNumber(persisted->LastLaunch);
  // A clock set back keeps the later LastLaunch, so days already counted are not counted twice.
  if (days <= 0) return *persisted;
  // A gap adds one day whatever its length: day 2 with a last launch five days ago becomes day 3.
  return {persisted->RetentionDay + 1, now};
}

void RetentionTracking::SaveRetentionData(const std::optional<RetentionUserData>& record) {
  if (!record) {
    preferences_.DeleteKey(kKey);
    return;
  }
  nlohmann::json json{{"RetentionDay", record->RetentionDay}, {"LastLaunch", record->LastLaunch.ToIsoString()}};
  preferences_.SetString(kKey, engine::ToCompactJson(json));
  preferences_.Save();
}

}  // namespace BW::Ads::Tools

namespace BW::Ads {

namespace {
engine::Task<> ReleaseAfter(std::weak_ptr<Utilities::ObservableBool> dependency, double seconds) {
  co_await engine::Delay(seconds, engine::Clock::Scaled);
  // Locked only after the wait, so the timer does not keep the dependency alive.
  if (auto alive = dependency.lock()) alive->SetValue(true);
}

engine::Task<> ReleaseWhenOldEnough(std::weak_ptr<Utilities::ObservableBool> dependency,
                                    std::shared_ptr<IAppDataToAdsProvider> appData, std::int32_t days) {
  while (appData->DaysSinceInstall() < days) co_await engine::Delay(60, engine::Clock::Scaled);
  if (auto alive = dependency.lock()) alive->SetValue(true);
}
}  // namespace

void FirstSessionLockBannerCondition::Enable() {
  if (!sessionValues_.IsFirstSession()) return;
  if (!dependency_) dependency_ = adsController_.IsBannerEnabled().GetDependency(this, false);
  // A repeated Enable reuses the dependency, which an earlier release may have set to true.
  dependency_->SetValue(false);
  ReleaseAfter(dependency_, adsConfig_.bannerFirstSessionLockDuration).Forget();
}

void LockBannerByDayCondition::Enable() {
  if (!dependency_) dependency_ = adsController_.IsBannerEnabled().GetDependency(this, false);
  // With enough days since install the wait loop is skipped; otherwise the age is checked again
  // every 60 scaled seconds.
  ReleaseWhenOldEnough(dependency_, appData_, adsConfig_.BannerLockDays).Forget();
}

namespace Config {

// The first matching entry wins, so narrow overrides must stand before broad ones. Both day bounds
// are inclusive, and an unset field matches everything: with days 3 to 7, day 7 matches and day 8
// moves on to the next entry.
float RetentionBasedCooldownConfig::SelectCooldown(std::uint32_t retentionDay, Ad adType) const {
  for (const auto& entry : Overrides) {
    if (entry.MinRetentionDay && retentionDay < *entry.MinRetentionDay) continue;
    if (entry.MaxRetentionDay && retentionDay > *entry.MaxRetentionDay) continue;
    if (entry.AdType && *entry.AdType != adType) continue;
    return entry.Cooldown;
  }
  return DefaultCooldown;
}

Conditions::CooldownAdConditionConfig RetentionBasedCooldownConfig::MakeCooldownConditionConfig(
    std::uint32_t retentionDay, Ad adType) const {
  return {SelectCooldown(retentionDay, adType), adType, {}};
}

}  // namespace Config

}  // namespace BW::Ads
