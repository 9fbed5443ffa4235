/*
 * Keeps the ad units in one list per format and channel, and answers lookups over them. The two
 * setters append to a group's list, while the group and All queries copy shared pointers into a
 * new vector, so a caller can change that vector without touching the registry. IsReady and the
 * Find methods build on these copies. A pair of format and channel that has no list throws
 * std::out_of_range instead of giving an empty result.
 */
#include "ads/AdUnits.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "ads/AdsDebug.h"

namespace BW::Ads {

namespace {


// Copies the pointers to the end of `out` in list order, converting each to the base type To; the
// units themselves are shared, not copied.
template <class To, class List>
void Append(std::vector<std::shared_ptr<To>>& out, const List& list) {
  out.insert(out.end(), list.begin(), list.end());
}

}  // namespace

// Reuses the channel switch of the const getter, including its throw. Casting const away is valid
// because this method is itself non-const, so the object may be modified.
std::vector<std::shared_ptr<Providers::IInterstitialAdUnit>>& AdUnits::InterstitialList(AdChannel channel) {
  return const_cast<std::vector<std::shared_ptr<Providers::IInterstitialAdUnit>>&>(
      static_cast<const AdUnits&>(*this).GetInterstitials(channel));
}

std::vector<std::shared_ptr<Providers::IRewardedAdUnit>>& AdUnits::RewardedList(AdChannel channel) {
  return const_cast<std::vector<std::shared_ptr<Providers::IRewardedAdUnit>>&>(
      static_cast<const AdUnits&>(*this).GetRewardedAds(channel));
}

const std::vector<std::shared_ptr<Providers::IInterstitialAdUnit>>& AdUnits::GetInterstitials(AdChannel channel) const {
  switch (channel) {
    case AdChannel::Main: return MainInterstitial;
    case AdChannel::Reserve: return ReserveInterstitial;
    case AdChannel::Postbid: return PostbidInterstitial;
    case AdChannel::SecondInter: return SecondInterstitial;
  }
  // Reached for a number that is no enumerator, such as channel 0.
  throw std::out_of_range("channel");
}

const std::vector<std::shared_ptr<Providers::IRewardedAdUnit>>& AdUnits::GetRewardedAds(AdChannel channel) const {
  switch (channel) {
    case AdChannel::Main: return MainRewardedAd;
    case AdChannel::Reserve: return ReserveRewardedAd;
    case AdChannel::Postbid: return PostbidRewarded;
    // SecondInter has no rewarded list, so it leaves the switch and throws like an unknown
    // channel.
    default: break;
  }
  throw std::out_of_range("channel");
}

std::vector<AdUnits::UnitPtr> AdUnits::Get(Ad type, AdChannel channel) const {
  std::vector<UnitPtr> units;
  switch (type) {
    case Ad::Interstitial: Append(units, GetInterstitials(channel)); return units;
    case Ad::Rewarded: Append(units, GetRewardedAds(channel)); return units;
    case Ad::Banner:
      if (channel == AdChannel::Main) {
        Append(units, Banner);
        return units;
      }
      // A banner on any channel but Main goes on to the throw below.
      break;
  }
  throw std::out_of_range("type, channel");
}

std::vector<std::shared_ptr<Providers::IFullscreenAdUnit>> AdUnits::GetFullscreenAds(Ad type, AdChannel channel) const {
  std::vector<std::shared_ptr<Providers::IFullscreenAdUnit>> units;
  if (type == Ad::Interstitial) {
    Append(units, GetInterstitials(channel));
  } else if (type == Ad::Rewarded) {
    Append(units, GetRewardedAds(channel));
  } else {
    // Banners are not fullscreen units, so they are refused here even on Main, which Get accepts.
    throw std::out_of_range("type, channel");
  }
  return units;
}

// Appends, so a second call for a channel adds a unit rather than replacing the first. `unit` must
// not be null: its id is read for the log, and that has to happen before the pointer is moved into
// the list.
void AdUnits::SetInterstitial(AdChannel channel, std::shared_ptr<Providers::IInterstitialAdUnit> unit) {
  Tools::AdsDebug::Log("Setting interstitial ad for " + std::string(EnumName(channel)) + " channel to value - " +
                       unit->AdUnitId());
  InterstitialList(channel).push_back(std::move(unit));
}

// Works as SetInterstitial does, but SecondInter throws here and leaves the lists unchanged.
void AdUnits::SetRewarded(AdChannel channel, std::shared_ptr<Providers::IRewardedAdUnit> unit) {
  Tools::AdsDebug::Log("Setting rewarded ad for " + std::string(EnumName(channel)) + " channel to value - " +
                       unit->AdUnitId());
  RewardedList(channel).push_back(std::move(unit));
}

std::vector<std::shared_ptr<Providers::IInterstitialAdUnit>> AdUnits::AllInterstitials() const {
  std::vector<std::shared_ptr<Providers::IInterstitialAdUnit>> units;
  Append(units, MainInterstitial);
  Append(units, ReserveInterstitial);
  Append(units, PostbidInterstitial);
  return units;
}

std::vector<std::shared_ptr<Providers::IFullscreenAdUnit>> AdUnits::AllFullscreenAdUnits() const {
  std::vector<std::shared_ptr<Providers::IFullscreenAdUnit>> units;
  Append(units, MainInterstitial);
  Append(units, MainRewardedAd);
  Append(units, ReserveInterstitial);
  Append(units, ReserveRewardedAd);
  Append(units, PostbidInterstitial);
  Append(units, PostbidRewarded);
  Append(units, SecondInterstitial);
  return units;
}

// The order decides which unit the Find methods return when several match: Main comes first, then
// Reserve, Postbid and SecondInter, with interstitials ahead of rewarded ads within a channel.
std::vector<AdUnits::UnitPtr> AdUnits::AllUnits() const {
  std::vector<UnitPtr> units;
  Append(units, MainInterstitial);
  Append(units, MainRewardedAd);
  Append(units, Banner);
  Append(units, ReserveInterstitial);
  Append(units, ReserveRewardedAd);
  Append(units, PostbidInterstitial);
  Append(units, PostbidRewarded);
  Append(units, SecondInterstitial);
  return units;
}

// One ready unit is enough. An empty group gives false, while an invalid pair throws from Get.
bool AdUnits::IsReady(Ad type, AdChannel channel) const {
  const auto units = Get(type, channel);
  return std::any_of(units.begin(), units.end(), [](const UnitPtr& unit) { return unit->IsReady(); });
}

// Reserve, postbid and banner lists do not count: two reserve interstitials beside a single main
// one still give false.
bool AdUnits::HasMultiUnits() const {
  return MainRewardedAd.size() > 1 || MainInterstitial.size() > 1 || SecondInterstitial.size() > 1;
}

// Returns the first match in AllUnits order, or null when there is none. The result shares
// ownership, so it outlives the temporary vector searched here.
AdUnits::UnitPtr AdUnits::FindUnit(std::string_view adUnitId) const {
  for (auto& unit : AllUnits()) {
    if (Tools::EqualsIgnoreCase(unit->AdUnitId(), adUnitId)) return unit;
  }
  return nullptr;
}

AdUnits::UnitPtr AdUnits::FindUnitByName(std::string_view name) const {
  for (auto& unit : AllUnits()) {
    // A unit without settings has no name to compare and is passed over; the test must come first,
    // as the pointer is dereferenced next.
    if (unit->Settings() && Tools::EqualsIgnoreCase(unit->Settings()->Name, name)) return unit;
  }
  return nullptr;
}

}  // namespace BW::Ads
