/*
 * Turns load results and shows of the main and postbid units into price floors, first loads and a
 * choice of strategy. Load events pick a trigger, UpdateState applies it to the floor state of
 * each affected postbid unit, and a changed floor goes to the unit before anything is loaded or
 * burnt. Show events only move the consecutive-show counters in the session values, which the
 * strategy queries read. InitializeAdUnits must run before the load events, since a postbid unit
 * without a state is passed over.
 */
#include "ads/PostbidController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "ads/AdsDebug.h"

namespace BW::Ads {

using Providers::AdUnitStatus;
using Tools::PostbidPriceFloorState;
using Trigger = PostbidPriceFloorState::Trigger;

namespace Tools {

bool ApproximatelyEqual(float a, float b) {
  // The tolerance is relative, about 4e-8 for a value of 0.04. Its tiny lower bound matters when
  // both values are 0: the comparison is strict, so a tolerance of 0 would report two equal zeros
  // as different.
  const float tolerance =
      std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
  return std::fabs(a - b) < tolerance;
}

PostbidPriceFloorState::PostbidPriceFloorState(const Config::PostbidConfig& config, double reductionLimit,
                                               std::optional<double> baseValue, float discount, bool canDiscount)
    : BaseValue(baseValue), CanDiscount(canDiscount), Discount(discount), config_(&config), reductionLimit_(reductionLimit) {
  // This runs in the body because the calculation reads the base, the discount and the limit,
  // which must all be initialized by then. The state keeps a pointer to the config, so the config
  // has to outlive it.
  CurrentValue = CalculatePriceFloor();
}

std::optional<double> PostbidPriceFloorState::CalculatePriceFloor() const {
  if (!BaseValue) return std::nullopt;
  // The limit stops discounts but does not lift a low base: with a limit of 0.01, a base of 0.008
  // stays 0.008.
  if (*BaseValue <= reductionLimit_) return BaseValue;
  // Discounts add up without a bound, so the factor is clamped to keep it from going negative past
  // 100 %. A base of 0.04 with a discount of 0.1 gives 0.036, and with 0.8 it gives 0.008, which
  // the limit raises to 0.01.
  const float factor = std::clamp(1.0f - Discount, 0.0f, 1.0f);
  return std::max(*BaseValue * factor, reductionLimit_);
}

bool PostbidPriceFloorState::RecalculatePriceFloor() {
  // A missing floor is compared as 0, so going from none to 0 is not a change. The new value is
  // stored even when the difference is too small to report.
  const double old = CurrentValue.value_or(0);
  CurrentValue = CalculatePriceFloor();
  return !ApproximatelyEqual(static_cast<float>(old), static_cast<float>(CurrentValue.value_or(0)));
}

bool PostbidPriceFloorState::Update(Trigger trigger, std::optional<double> triggerRevenue) {
  switch (trigger) {
    case Trigger::ReferenceFill:
      // Without a reference in US dollars the old base stays, but the discount is still cleared
      // below.
      if (triggerRevenue) BaseValue = config_->PostbidCoefficient * *triggerRevenue;
      CanDiscount = false;
      Discount = 0;
      break;
    // This only allows discounting. The floor itself first moves with the next postbid no-fill.
    case Trigger::ReferenceNoFill: CanDiscount = true; break;
    // The floor returns to its full base, while CanDiscount stays set, so later no-fills can lower
    // it again from there.
    case Trigger::PostbidFill: Discount = 0; break;
    case Trigger::PostbidNoFill:
      // Steps are added to one discount on the base and do not compound: a base of 0.04 with 10 %
      // steps goes 0.036, 0.032, 0.028.
      if (CanDiscount) Discount += config_->ReductionPercentage;
      break;
    default: throw std::invalid_argument("trigger");
  }
  return RecalculatePriceFloor();
}

}  // namespace Tools

const char* EnumName(PostbidController::PostbidStrategy strategy) {
  switch (strategy) {
    case PostbidController::PostbidStrategy::Disable: return "Disable";
    case PostbidController::PostbidStrategy::Prioritize: return "Prioritize";
    case PostbidController::PostbidStrategy::Compare: return "Compare";
    case PostbidController::PostbidStrategy::Fallback: return "Fallback";
  }
  return "Unknown";
}

PostbidController::PostbidController(const AdUnits& adUnits, IAdsSessionValues& sessionValues,
                                     const Config::PostbidConfig& config)
    : adUnits_(adUnits), sessionValues_(sessionValues), config_(config) {}

void PostbidController::InitializeAdUnits() {
  for (const auto& unit : adUnits_.PostbidInterstitial) {
    // Calling this again resets a unit's floor state but not the record of which units were
    // started. With a discount of 0 the calculated floor equals the default, so the value sent to
    // the unit below matches the state.
    priceFloorStates_.insert_or_assign(
        unit->AdUnitId(), PostbidPriceFloorState(config_, config_.InterstitialReductionLimit,
                                                 config_.DefaultInterstitialPriceFloor, 0, false));
    unit->SetPriceFloor(config_.DefaultInterstitialPriceFloor);
  }
  for (const auto& unit : adUnits_.PostbidRewarded) {
    priceFloorStates_.insert_or_assign(unit->AdUnitId(), PostbidPriceFloorState(config_, config_.RewardedReductionLimit,
                                                                                 config_.DefaultRewardedPriceFloor, 0, false));
    unit->SetPriceFloor(config_.DefaultRewardedPriceFloor);
  }
}

const Tools::PostbidPriceFloorState* PostbidController::State(const std::string& unitId) const {
  auto it = priceFloorStates_.find(unitId);
  return it == priceFloorStates_.end() ? nullptr : &it->second;
}

std::optional<double> PostbidController::GetRevenueInUsd(const std::optional<AdDetails>& details) {
  // Other currencies are not converted. They count as no known revenue, like missing details.
  if (!details || !details->Revenue || details->RevenueCurrency != "USD") return std::nullopt;
  return details->Revenue;
}

bool PostbidController::SatisfiesPriceFloor(const AdDetails& fill, double priceFloor) {
  // An ad without a revenue fails even a floor of 0, whereas one priced in another currency passes
  // because it cannot be compared. A revenue equal to the floor passes.
  if (!fill.Revenue) return false;
  if (fill.RevenueCurrency != "USD") return true;
  return priceFloor <= *fill.Revenue;
}

std::optional<double> PostbidController::ReferenceRevenue(Ad type) const {
  std::optional<double> best;
  for (const auto& unit : adUnits_.Get(type, AdChannel::Main)) {
    // Only ads that could be shown now set the reference, so a main unit that has lost its ad
    // stops counting at the next main event.
    if (!unit->IsReady()) continue;
    if (auto revenue = GetRevenueInUsd(unit->LoadedAdDetails()); revenue && (!best || *revenue > *best)) best = revenue;
  }
  return best;
}

void PostbidController::OnAdLoaded(Providers::IAdUnit& unit) {
  if (!IsSupportedAdType(unit.Type())) return;
  noFillUnits_.erase(unit.AdUnitId());
  if (unit.Channel() == AdChannel::Main) {
    // The best of all ready main units is used, not the revenue of the unit that just loaded, so a
    // cheaper second fill does not lower the floor.
    const auto reference = ReferenceRevenue(unit.Type());
    for (const auto& postbid : adUnits_.Get(unit.Type(), AdChannel::Postbid)) {
      UpdateState(*postbid, Trigger::ReferenceFill, reference);
    }
  } else if (unit.Channel() == AdChannel::Postbid) {
    UpdateState(unit, Trigger::PostbidFill, GetRevenueInUsd(unit.LoadedAdDetails()));
  }
}

void PostbidController::OnAdLoadFailed(Providers::IAdUnit& unit, const AdFailure& failure) {
  if (!IsSupportedAdType(unit.Type())) return;
  // A lost connection or a timeout says nothing about demand, so it neither marks the unit as
  // unfilled nor allows a discount.
  if (failure.Reason == AdFailureReason::NoConnection || failure.Reason == AdFailureReason::Timeout) return;
  noFillUnits_.insert(unit.AdUnitId());
  if (unit.Channel() == AdChannel::Main) {
    const auto mains = adUnits_.Get(unit.Type(), AdChannel::Main);
    const bool allNoFill = std::all_of(mains.begin(), mains.end(),
                                       [this](const AdUnits::UnitPtr& main) { return noFillUnits_.contains(main->AdUnitId()); });
    const auto reference = ReferenceRevenue(unit.Type());
    for (const auto& postbid : adUnits_.Get(unit.Type(), AdChannel::Postbid)) {
      // While some main unit has not reported a no-fill, the failure is handled as a fresh
      // reference: the base follows the units still ready, or stays if there are none. This also
      // means that the first main failure can start an empty postbid unit at its default floor.
      UpdateState(*postbid, allNoFill ? Trigger::ReferenceNoFill : Trigger::ReferenceFill, reference);
    }
  } else if (unit.Channel() == AdChannel::Postbid) {
    UpdateState(unit, Trigger::PostbidNoFill, std::nullopt);
  }
}

void PostbidController::UpdateState(Providers::IAdUnit& unit, Trigger trigger, std::optional<double> revenue) {
  auto it = priceFloorStates_.find(unit.AdUnitId());
  if (it == priceFloorStates_.end()) return;
  auto& state = it->second;
  // The floor is set before the unit may be started below, so that its first load already has it.
  if (state.Update(trigger, revenue)) unit.SetPriceFloor(state.CurrentValue);
  if (!state.CurrentValue) return;
  // Only an answer from a main unit starts a postbid unit, and only with a floor present, as the
  // return above ensures.
  if ((trigger == Trigger::ReferenceFill || trigger == Trigger::ReferenceNoFill) && unit.Status() == AdUnitStatus::Empty) {
    TryStartupAdUnit(unit);
    return;
  }
  // The other triggers do not raise the base, so a loaded ad is checked again only after a
  // reference fill.
  if (trigger != Trigger::ReferenceFill) return;
  const auto& details = unit.LoadedAdDetails();
  if (details && !SatisfiesPriceFloor(*details, *state.CurrentValue)) {
    Tools::AdsDebug::Log("Burning ad of " + unit.AdUnitId() + " as it no longer fulfills floor CPI. Revenue=" +
                         (details->Revenue ? Tools::InvariantNumber(*details->Revenue) : std::string("none")) +
                         ", Floor=" + Tools::InvariantNumber(*state.CurrentValue));
    unit.Burn();
  }
}

void PostbidController::TryStartupAdUnit(Providers::IAdUnit& unit) {
  // The insert succeeds once per unit id, so later calls do nothing and further loads are left to
  // the loader's retries.
  if (startedPostbidUnits_.insert(unit.AdUnitId()).second) unit.Load();
}

void PostbidController::OnInterstitialAdShown(const Providers::IAdUnit& unit) {
  if (unit.Channel() == AdChannel::Postbid) {
    sessionValues_.SetPostbidConsecutiveInterstitialShows(sessionValues_.PostbidConsecutiveInterstitialShows() + 1);
  } else if (unit.Channel() == AdChannel::Main) {
    sessionValues_.SetPostbidConsecutiveInterstitialShows(0);
  }
}

void PostbidController::OnRewardedAdShown(const Providers::IAdUnit& unit) {
  if (unit.Channel() == AdChannel::Postbid) {
    sessionValues_.SetPostbidConsecutiveRewardShows(sessionValues_.PostbidConsecutiveRewardShows() + 1);
  } else if (unit.Channel() == AdChannel::Main) {
    sessionValues_.SetPostbidConsecutiveRewardShows(0);
  }
}

void PostbidController::CheckFormat(Ad type) const {
  if (!IsSupportedAdType(type)) throw std::invalid_argument(ToLogString(type) + " ad type is not supported by postbid.");
}

bool PostbidController::ShouldUsePostbid(Ad adType) const {
  CheckFormat(adType);
  // The limit is exclusive: with a limit of 2, postbid is used at 0 and 1 consecutive shows and
  // not at 2.
  return config_.Enabled && !adUnits_.Get(adType, AdChannel::Postbid).empty() &&
         sessionValues_.GetPostbidConsecutiveShows(adType) < config_.ConsecutiveShowLimit;
}

PostbidController::PostbidStrategy PostbidController::GetPostbidStrategy(Ad adType) const {
  CheckFormat(adType);
  // Switched off or without units is reported as Disable, while a reached show limit gives
  // Fallback, a difference ShouldUsePostbid does not make. A limit of 0 gives Fallback from the
  // start.
  if (!config_.Enabled || adUnits_.Get(adType, AdChannel::Postbid).empty()) return PostbidStrategy::Disable;
  return sessionValues_.GetPostbidConsecutiveShows(adType) < config_.ConsecutiveShowLimit ? PostbidStrategy::Compare
                                                                                          : PostbidStrategy::Fallback;
}

}  // namespace BW::Ads
