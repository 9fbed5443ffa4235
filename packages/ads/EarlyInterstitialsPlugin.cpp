/*
 * Keeps early units to the first levels and late units to the later ones, and steers the price
 * floor of the early units. The current level selects a stage; the stage gives a base floor, and a
 * saved multiplier per unit lowers it after each show. The conditions read level, config and mute
 * from the plugin at the moment they are asked, while floors are pushed to the units when the
 * plugin is enabled, the config or stage changes, or an ad is shown. Stages must be sorted before
 * a lookup, which the plugin does whenever it takes a config.
 */
#include "ads/EarlyInterstitialsPlugin.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ads/AdsDebug.h"

namespace BW::Ads::EarlyInterstitials {

using Tools::AdsDebug;
using Tools::BoolText;
using Tools::InvariantNumber;

namespace {

// Ids match without regard to case, so "early-1" finds "Early-1".
bool Contains(const std::vector<std::string>& ids, std::string_view id) {
  return std::any_of(ids.begin(), ids.end(), [id](const std::string& each) { return Tools::EqualsIgnoreCase(each, id); });
}

// The final return covers a value outside the enum, which a cast could produce.
const char* UnitTypeName(EarlyInterstitialsConditions::UnitType type) {
  switch (type) {
    case EarlyInterstitialsConditions::UnitType::Unmanaged: return "Unmanaged";
    case EarlyInterstitialsConditions::UnitType::Early: return "Early";
    case EarlyInterstitialsConditions::UnitType::Late: return "Late";
  }
  return "Unknown";
}

// Keeps a missing floor apart from a floor of 0 in the logs.
std::string FloorText(std::optional<double> floor) { return floor ? InvariantNumber(*floor) : "none"; }

}  // namespace

// GetStage takes the first match, so it depends on this ascending order. The sort is stable: of
// two stages with the same MaxLevel, the one listed first in the config is used.
void EarlyInterstitialsConfig::SortStages() {
  std::stable_sort(Stages.begin(), Stages.end(), [](const Stage& a, const Stage& b) { return a.MaxLevel < b.MaxLevel; });
}

// MaxLevel is exclusive. With stages ending at 5 and 10, level 4 gives the first, levels 5 to 9
// the second, and level 10 null. The pointer refers into Stages and must not be kept across a
// config change.
const Stage* EarlyInterstitialsConfig::GetStage(std::int32_t level) const {
  const auto it = std::find_if(Stages.begin(), Stages.end(), [level](const Stage& stage) { return level < stage.MaxLevel; });
  return it == Stages.end() ? nullptr : &*it;
}

bool EarlyInterstitialsConfig::IsEarlyUnit(std::string_view id) const { return Contains(EarlyUnitIds, id); }
bool EarlyInterstitialsConfig::IsLateUnit(std::string_view id) const { return Contains(LateUnitIds, id); }

// An id listed in both groups counts as early, because that list is checked first.
EarlyInterstitialsConditions::UnitType EarlyInterstitialsConditions::GetUnitType(std::string_view id) const {
  if (plugin_.Config().IsEarlyUnit(id)) return UnitType::Early;
  if (plugin_.Config().IsLateUnit(id)) return UnitType::Late;
  return UnitType::Unmanaged;
}

// With an activation level of 3, level 2 is refused and level 3 allowed; muting lifts the limit.
bool EarlyInterstitialsConditions::CanShowInterstitial(const std::string&) {
  return plugin_.Mute() || plugin_.CurrentLevel() >= plugin_.Config().ActivationLevel;
}

// Early units may show even while muted: muting lifts every show restriction and only stops their
// loading, so an ad they still hold is not wasted.
bool EarlyInterstitialsConditions::CanShowAdUnit(const std::string& adUnitId, const Tools::AdShowContext& context) {
  // A unit shown in place of a rewarded ad is exempt from the phase split, so a late unit may
  // serve it even in the early levels. This path leaves no log line.
  if (context.Usage == Tools::AdShowContext::UsagePurpose::RewardedAd) return true;
  const UnitType type = GetUnitType(adUnitId);
  const bool earlyLevel = plugin_.Config().IsEarlyLevel(plugin_.CurrentLevel());
  // Only one combination is refused: a late unit, in an early level, while not muted.
  const bool allowed = type != UnitType::Late || plugin_.Mute() || !earlyLevel;
  AdsDebug::Log(fmt::format(
      "[EarlyInterstitialsConditions] CanShowAdUnit {0} => {1} (unitType={2}, isEarlyLevel={3}, mute={4})", adUnitId,
      BoolText(allowed), UnitTypeName(type), BoolText(earlyLevel), BoolText(plugin_.Mute())));
  return allowed;
}

// Only early units are limited here. A late unit goes on loading during the early levels, although
// CanShowAdUnit refuses it there for interstitials.
bool EarlyInterstitialsConditions::CanAutoloadAdUnit(const std::string& adUnitId) {
  const UnitType type = GetUnitType(adUnitId);
  const bool earlyLevel = plugin_.Config().IsEarlyLevel(plugin_.CurrentLevel());
  const bool allowed = type != UnitType::Early || (earlyLevel && !plugin_.Mute());
  AdsDebug::Log(fmt::format(
      "[EarlyInterstitialsConditions] CanAutoloadAdUnit {0} => {1} (unitType={2}, isEarlyLevel={3}, mute={4})",
      adUnitId, BoolText(allowed), UnitTypeName(type), BoolText(earlyLevel), BoolText(plugin_.Mute())));
  return allowed;
}

// Compares phases, not stages. With stages ending at 5 and 10, going from 4 to 5 stays early and
// gives false; going from 9 to 10 gives true.
bool EarlyInterstitialsConditions::ShouldSyncConditions(std::int32_t previousLevel, std::int32_t nextLevel) const {
  return plugin_.Config().IsEarlyLevel(previousLevel) != plugin_.Config().IsEarlyLevel(nextLevel);
}

// The clamp applies only to the result; the stored multiplier is left as it is. On a base of 0.05,
// a multiplier of 1.5 gives 0.05 and one of -0.2 gives 0.
std::optional<double> UnitState::PriceFloor() const {
  if (!BasePriceFloor) return std::nullopt;
  return *BasePriceFloor * std::clamp(Multiplier, 0.0, 1.0);
}

EarlyIntersPriceFloorState::EarlyIntersPriceFloorState(const AdUnits& adUnits, engine::IPreferences& preferences)
    : preferences_(preferences) {
  // With nothing saved the list stays empty until Enable adds the early units.
  if (!preferences_.HasKey(kKey)) return;
  Load(adUnits);
  std::string text = "[EarlyInterstitials] Loaded units states.\n";
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (i) text += "\n";
    text += fmt::format("{0} — multiplier={1}", entries_[i].first->AdUnitId(), InvariantNumber(entries_[i].second.Multiplier));
  }
  AdsDebug::Log(text);
}

// An unreadable list counts as none; an unreadable entry is dropped. Either way the player only
// loses a discount.
void EarlyIntersPriceFloorState::Load(const AdUnits& adUnits) {
  // With exceptions turned off, a parse failure yields a discarded value that is not an array, so
  // the check below catches both broken text and a wrong shape.
  const auto json = nlohmann::json::parse(preferences_.GetString(kKey), nullptr, false);
  if (!json.is_array()) {
    AdsDebug::LogWarning(std::string("Preferences \"") + kKey + "\" is not a JSON array; no early unit states loaded");
    return;
  }
  for (std::size_t i = 0; i < json.size(); ++i) {
    const auto& entry = json[i];
    // The order matters: `contains` must come before the lookup, because operator[] on a const
    // object requires the key to exist.
    if (!entry.is_object() || !entry.contains("AdUnitId") || !entry["AdUnitId"].is_string() ||
        !entry.contains("Multiplier") || !entry["Multiplier"].is_number()) {
      AdsDebug::LogWarning(fmt::format("Preferences \"{0}\" entry {1}: needs a text \"AdUnitId\" and a number "
                                       "\"Multiplier\"; dropped",
                                       kKey, i));
      continue;
    }
    const auto unit = adUnits.FindUnit(entry["AdUnitId"].get<std::string>());
    // A unit that is not registered is skipped without a warning, and its entry disappears from
    // the store at the next save.
    if (!unit) continue;
    // The base floor is left empty here; UpdatePriceFloor fills it in from the current stage.
    const UnitState state{std::nullopt, entry["Multiplier"].get<double>()};
    // For a repeated unit the last entry wins: 0.5 followed by 0.25 loads 0.25.
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&unit](const Entry& e) { return e.first == unit; });
    if (it != entries_.end()) {
      it->second = state;
    } else {
      entries_.emplace_back(unit, state);
    }
  }
}

// Replacing a state keeps the unit's place in the list. Adding one can reallocate the list, so
// references taken from Entries() must not be used across a call.
void EarlyIntersPriceFloorState::Set(const AdUnits::UnitPtr& unit, UnitState state) {
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&unit](const Entry& e) { return e.first == unit; });
  if (it != entries_.end()) {
    it->second = state;
  } else {
    entries_.emplace_back(unit, state);
  }
  Save();
}

// Units are matched by address, so a caller that has only a reference can ask too.
std::optional<UnitState> EarlyIntersPriceFloorState::TryGetValue(const Providers::IAdUnit& unit) const {
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&unit](const Entry& e) { return e.first.get() == &unit; });
  return it == entries_.end() ? std::nullopt : std::optional(it->second);
}

// The key is kept and holds an empty array, which the next run loads as no states.
void EarlyIntersPriceFloorState::Clear() {
  entries_.clear();
  Save();
}

void EarlyIntersPriceFloorState::Save() {
  auto json = nlohmann::json::array();
  // The nested braces form a JSON object, since nlohmann reads a list of pairs that begin with a
  // string that way.
  for (const auto& [unit, state] : entries_) json.push_back({{"AdUnitId", unit->AdUnitId()}, {"Multiplier", state.Multiplier}});
  // A failed write is only logged; the states in memory stay in force for this run.
  if (!preferences_.SetString(kKey, json.dump())) {
    AdsDebug::LogWarning(std::string("Early unit states not saved: ") + preferences_.WriteProblem());
  }
  preferences_.Save();
}

std::optional<double> EarlyInterstitialsPriceFloorController::CurrentStageFloor() const {
  const Stage* stage = plugin_.Config().GetStage(plugin_.CurrentLevel());
  return stage ? std::optional(stage->PriceFloor) : std::nullopt;
}

// Units with a loaded multiplier are left alone and the others start at 1. The update that follows
// gives them the stage's base without resetting the discounts.
void EarlyInterstitialsPriceFloorController::Enable() {
  for (const auto& unit : plugin_.Units().AllFullscreenAdUnits()) {
    if (plugin_.Config().IsEarlyUnit(unit->AdUnitId()) && !states_.Contains(*unit)) states_.Set(unit, UnitState{});
  }
  UpdatePriceFloor(CurrentStageFloor(), false);
}

// A new config changes the base floors but keeps the earned discounts, even if the level now falls
// into a different stage.
void EarlyInterstitialsPriceFloorController::OnConfigUpdated() { UpdatePriceFloor(CurrentStageFloor(), false); }

void EarlyInterstitialsPriceFloorController::OnLevelComplete(std::int32_t previousLevel, std::int32_t nextLevel) {
  const Stage* next = plugin_.Config().GetStage(nextLevel);
  // Comparing pointers is enough, because both lookups search the same vector. Two levels in the
  // late phase both give null and count as no change.
  if (plugin_.Config().GetStage(previousLevel) != next) OnStageChanged(next);
}

// A null stage means the late phase: the units' floors are removed and their multipliers return to
// 1.
void EarlyInterstitialsPriceFloorController::OnStageChanged(const Stage* stage) {
  AdsDebug::Log("Early interstitials stage changed");
  UpdatePriceFloor(stage ? std::optional(stage->PriceFloor) : std::nullopt, true);
}

void EarlyInterstitialsPriceFloorController::UpdatePriceFloor(std::optional<double> priceFloor, bool resetDiscount) {
  AdsDebug::Log(fmt::format("Setting price floor of early ad units. Level={0}, PriceFloor={1}, ResetDiscount={2}",
                            plugin_.CurrentLevel(), FloorText(priceFloor), BoolText(resetDiscount)));
  // A copy, because Set changes the container that Entries() refers to while the loop runs.
  const auto entries = states_.Entries();
  for (const auto& [unit, old] : entries) {
    const UnitState state{priceFloor, resetDiscount ? 1.0 : old.Multiplier};
    states_.Set(unit, state);
    unit->SetPriceFloor(state.PriceFloor());
  }
}

void EarlyInterstitialsPriceFloorController::RemovePriceFloor() {
  AdsDebug::Log("Removing price floor of early ad units");
  // The floors have to be lifted before Clear, which drops the list of units to visit.
  for (const auto& entry : states_.Entries()) entry.first->SetPriceFloor(std::nullopt);
  states_.Clear();
}

// Discounts compound: with a reduction of 0.9 and a base of 0.05, the floor goes to 0.045 and then
// 0.0405. A unit without a state, such as a late one, is ignored.
void EarlyInterstitialsPriceFloorController::OnAdShown(const Providers::IAdUnit& shown) {
  const auto& entries = states_.Entries();
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [&shown](const IUnitStates::Entry& e) { return e.first.get() == &shown; });
  if (it == entries.end()) return;
  // Copied, because Set overwrites this very entry and the log below still needs the old
  // multiplier.
  const auto [unit, old] = *it;
  const UnitState state{old.BasePriceFloor, old.Multiplier * plugin_.Config().PriceFloorReductionMultiplier};
  states_.Set(unit, state);
  AdsDebug::Log(fmt::format("Increased early unit discount. OldMultiplier={0}, NewMultiplier={1}, PriceFloor={2}",
                            InvariantNumber(old.Multiplier), InvariantNumber(state.Multiplier),
                            FloorText(state.PriceFloor())));
  unit->SetPriceFloor(state.PriceFloor());
}

// The conditions and the floor controller only store a reference to the plugin here and do not
// call it, so they can be built before the constructor body sorts the stages.
EarlyInterstitialsPlugin::EarlyInterstitialsPlugin(IAdsController& adsController, EarlyInterstitialsConfig config,
                                                   engine::IPreferences& preferences)
    : AdsPluginBase(adsController),
      config_(std::move(config)),
      conditions_(std::make_shared<EarlyInterstitialsConditions>(*this)),
      states_(adsController.Units(), preferences),
      priceFloorController_(*this, states_) {
  config_.SortStages();
  SetExtraConditions(conditions_);
}

void EarlyInterstitialsPlugin::UpdateConfig(EarlyInterstitialsConfig config) {
  config_ = std::move(config);
  // Sorted before the enabled check, so a config given to a disabled plugin is ready when it is
  // enabled.
  config_.SortStages();
  if (!IsEnabled()) return;
  Controller().SyncConditions();
  // Floors are updated before loads are scheduled, so the units already have the new ones when
  // loading restarts.
  priceFloorController_.OnConfigUpdated();
  RestartLoadingEarlyUnits();
}

void EarlyInterstitialsPlugin::RestartLoadingEarlyUnits() {
  if (!Controller().IsInitialized() || !IsEnabled() || Mute() || !config_.IsEarlyLevel(CurrentLevel())) return;
  double delay = 0;
  for (const auto& id : config_.EarlyUnitIds) {
    const auto unit = Units().FindUnit(id);
    // Unknown ids and units that are not empty take no slot, as the delay grows only after a load
    // is scheduled. With an interval of 5, a missing id followed by two empty units gives delays
    // of 0 and 5.
    if (!unit || unit->Status() != Providers::AdUnitStatus::Empty) continue;
    unit->ScheduleLoad(delay);
    delay += Controller().Config().AdUnitsPreloadInterval();
  }
}

// Muting needs no action here, since the conditions read the mute state when asked. Unmuting has
// to start the early units' loading again.
void EarlyInterstitialsPlugin::OnMuteChanged() {
  if (Mute()) return;
  Controller().SyncConditions();
  RestartLoadingEarlyUnits();
}

// Works from the two levels passed in. A move between early stages changes floors only; conditions
// are synced only when the early phase begins or ends.
void EarlyInterstitialsPlugin::OnGameProgressChanged(std::int32_t oldProgress, std::int32_t newProgress) {
  priceFloorController_.OnLevelComplete(oldProgress, newProgress);
  if (conditions_->ShouldSyncConditions(oldProgress, newProgress)) Controller().SyncConditions();
}

void EarlyInterstitialsPlugin::OnAdShown(Providers::IAdUnit& unit, const std::string&, const AdCallbackResult&) {
  priceFloorController_.OnAdShown(unit);
}

}  // namespace BW::Ads::EarlyInterstitials
