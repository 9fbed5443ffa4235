/*
 * Plays a mediation SDK from a script: loads, shows and banners take their outcome from queues or
 * seeded chance and answer later through the timeline. A full-screen ad becomes ready through
 * StartLoad, is used up by StartShow and finishes in EndShow, reached from the show's timer or
 * from CloseShowing. A banner instead runs BannerCycle, which schedules itself again. Unit state
 * lives behind mutex_, and methods ending in Locked expect the caller to hold it. Answers change
 * state under the lock and raise events after releasing it, so a handler can call back into the
 * SDK.
 */
#include "sdk/mediation/SimMediationSdk.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

namespace sdk::mediation {

namespace {

// Unit parameter that FloorLocked reads as a minimum price.
constexpr const char* kFloorKey = "jC7Fp";
constexpr const char* kRefreshKey = "ad_refresh_seconds";
constexpr std::int32_t kNotReadyCode = -5205;

std::int32_t SeedFor(std::int32_t seed, const std::string& unitId) {
  // FNV-1a, so each unit's sequence depends only on the seed and its own id, not on call order.
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : unitId) hash = (hash ^ c) * 16777619u;
  // Clearing the top bit keeps the result from being negative.
  return static_cast<std::int32_t>((hash ^ static_cast<std::uint32_t>(seed)) & 0x7fffffff);
}

// Draws from the random sequence only when the range is open. A fixed range such as 100 to 100
// takes no number, so widening a range in a script shifts the later seeded outcomes of that unit.
// From 10 to 20, a draw of 0.25 gives 12.5.
double Between(engine::SeededRandom& random, double min, double max) {
  return max > min ? min + (max - min) * random.NextDouble() : min;
}

// Accepts only text that is a finite number from first to last character, whatever the locale.
// Empty text, "12 s", " 12" and "inf" all give nullopt.
std::optional<double> ParseNumber(const std::string& text) {
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

// Gives the code and message alone; the waterfall stays out of the text.
std::string ErrorInfo::ToString() const {
  return "MaxError{code=" + std::to_string(Code) + ", message=" + Message + "}";
}

std::string Reward::ToString() const {
  return "MaxReward{label=" + Label + ", amount=" + std::to_string(Amount) + "}";
}

// ---- full-screen families ----

void FullscreenAds::SetExtraParameter(const std::string& unitId, const std::string& key,
                                      std::optional<std::string> value) {
  std::lock_guard lock(sdk_.mutex_);
  // A null value is stored, not erased; FloorLocked treats it like a missing key.
  sdk_.UnitLocked(family_, unitId).parameters[key] = std::move(value);
}

void FullscreenAds::SetLocalExtraParameter(const std::string& unitId, const std::string& key, std::any value) {
  std::lock_guard lock(sdk_.mutex_);
  sdk_.UnitLocked(family_, unitId).local[key] = std::move(value);
}

void FullscreenAds::Load(const std::string& unitId) { sdk_.StartLoad(family_, unitId); }

bool FullscreenAds::IsReady(const std::string& unitId) const {
  std::lock_guard lock(sdk_.mutex_);
  // FindLocked, unlike UnitLocked, leaves no entry behind when a caller asks about an unknown
  // unit.
  const auto* unit = sdk_.FindLocked(family_, unitId);
  return unit && unit->ready;
}

void FullscreenAds::Show(const std::string& unitId, const std::string& placement) {
  sdk_.StartShow(family_, unitId, placement);
}

// ---- banners ----

void BannerAds::CreateBanner(const std::string& unitId, BannerPosition) {
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(sdk_.mutex_);
    auto& unit = sdk_.UnitLocked(Family::Banner, unitId);
    // Every call is counted, but only the first starts a cycle; a second cycle would double the
    // requests.
    if (unit.created++ > 0) return;
    generation = ++unit.refreshGeneration;
  }
  sdk_.BannerCycle(unitId, generation);
}

void BannerAds::SetBannerBackgroundColor(const std::string&, float, float, float, float) {}

void BannerAds::SetBannerPlacement(const std::string& unitId, const std::string& placement) {
  std::lock_guard lock(sdk_.mutex_);
  sdk_.UnitLocked(Family::Banner, unitId).placement = placement;
}

// Only marks the banner visible and records the call; loading goes on in its own cycle, shown or
// hidden. Revenue is reported by a later fill that finds the flag set.
void BannerAds::ShowBanner(const std::string& unitId) {
  std::lock_guard lock(sdk_.mutex_);
  auto& unit = sdk_.UnitLocked(Family::Banner, unitId);
  unit.bannerShown = true;
  SimMediationSdk::Keep(sdk_.shows_, ShowRecord{Family::Banner, unitId, unit.placement});
}

void BannerAds::HideBanner(const std::string& unitId) {
  std::lock_guard lock(sdk_.mutex_);
  sdk_.UnitLocked(Family::Banner, unitId).bannerShown = false;
}

void BannerAds::SetBannerExtraParameter(const std::string& unitId, const std::string& key,
                                        std::optional<std::string> value) {
  std::lock_guard lock(sdk_.mutex_);
  sdk_.UnitLocked(Family::Banner, unitId).parameters[key] = std::move(value);
}

void BannerAds::SetBannerLocalExtraParameter(const std::string& unitId, const std::string& key, std::any value) {
  std::lock_guard lock(sdk_.mutex_);
  sdk_.UnitLocked(Family::Banner, unitId).local[key] = std::move(value);
}

int BannerAds::CreateCount(const std::string& unitId) const {
  std::lock_guard lock(sdk_.mutex_);
  const auto* unit = sdk_.FindLocked(Family::Banner, unitId);
  return unit ? unit->created : 0;
}

bool BannerAds::IsShown(const std::string& unitId) const {
  std::lock_guard lock(sdk_.mutex_);
  const auto* unit = sdk_.FindLocked(Family::Banner, unitId);
  return unit && unit->bannerShown;
}

// ---- the SDK ----

SimMediationSdk::SimMediationSdk(MediationScript script)
    : Interstitials(*this, Family::Interstitial),
      RewardedAds(*this, Family::Rewarded),
      Banners(*this),
      script_(std::move(script)) {}

SimMediationSdk::~SimMediationSdk() = default;

// Scheduled work refers back to this object, so the timeline is cleared before the subscribers are
// dropped.
void SimMediationSdk::Shutdown() {
  timeline_.Clear();
  SdkInitialized.Clear();
  for (FullscreenAds* family : {&Interstitials, &RewardedAds}) {
    family->Loaded.Clear();
    family->LoadFailed.Clear();
    family->Displayed.Clear();
    family->Hidden.Clear();
    family->DisplayFailed.Clear();
    family->RevenuePaid.Clear();
    family->Clicked.Clear();
    family->ReviewCreativeIdGenerated.Clear();
    family->ReceivedReward.Clear();
  }
  Banners.Loaded.Clear();
  Banners.LoadFailed.Clear();
  Banners.RevenuePaid.Clear();
}

void SimMediationSdk::SetSdkKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  sdkKey_ = key;
}

bool SimMediationSdk::HasSdkKey() const {
  std::lock_guard lock(mutex_);
  return sdkKey_.has_value() && !sdkKey_->empty();
}

void SimMediationSdk::SetExtraParameter(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  globalParameters_[key] = value;
}

std::optional<std::string> SimMediationSdk::GlobalExtraParameter(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = globalParameters_.find(key);
  if (it == globalParameters_.end()) return std::nullopt;
  return it->second;
}

void SimMediationSdk::InitializeSdk(const std::vector<std::string>& adUnitIds) {
  {
    std::lock_guard lock(mutex_);
    // A repeated call replaces the list and raises the count, but the start result is scheduled
    // for the first call only.
    initializedUnitIds_ = adUnitIds;
    if (initializeCount_++ > 0) return;
  }
  // A script that never answers leaves SdkInitialized silent, while a failure raises it with
  // false.
  if (script_.init == MediationScript::InitResult::Never) return;
  const bool success = script_.init == MediationScript::InitResult::Success;
  timeline_.Schedule(script_.initDelayMs / 1000.0, [this, success] { SdkInitialized.Raise({success}); });
}

std::vector<std::string> SimMediationSdk::InitializedUnitIds() const {
  std::lock_guard lock(mutex_);
  return initializedUnitIds_;
}

int SimMediationSdk::InitializeCount() const {
  std::lock_guard lock(mutex_);
  return initializeCount_;
}

void SimMediationSdk::SetMuted(bool muted) {
  std::lock_guard lock(mutex_);
  muted_ = muted;
}
bool SimMediationSdk::IsMuted() const {
  std::lock_guard lock(mutex_);
  return muted_;
}
void SimMediationSdk::SetHasUserConsent(bool consent) {
  std::lock_guard lock(mutex_);
  consent_ = consent;
}
std::optional<bool> SimMediationSdk::HasUserConsent() const {
  std::lock_guard lock(mutex_);
  return consent_;
}
void SimMediationSdk::SetDoNotSell(bool doNotSell) {
  std::lock_guard lock(mutex_);
  doNotSell_ = doNotSell;
}
std::optional<bool> SimMediationSdk::IsDoNotSell() const {
  std::lock_guard lock(mutex_);
  return doNotSell_;
}
void SimMediationSdk::ShowMediationDebugger() {
  std::lock_guard lock(mutex_);
  ++debuggerOpens_;
}
int SimMediationSdk::DebuggerOpenCount() const {
  std::lock_guard lock(mutex_);
  return debuggerOpens_;
}
bool SimMediationSdk::IsTablet() const { return script_.isTablet; }
float SimMediationSdk::GetAdaptiveBannerHeight(float) const { return script_.bannerHeight; }
void SimMediationSdk::SetVerboseLogging(bool enabled) {
  std::lock_guard lock(mutex_);
  verbose_ = enabled;
}
bool SimMediationSdk::IsVerboseLoggingEnabled() const {
  std::lock_guard lock(mutex_);
  return verbose_;
}
void SimMediationSdk::SetUserId(const std::string& userId) {
  std::lock_guard lock(mutex_);
  userId_ = userId;
}
std::string SimMediationSdk::UserId() const {
  std::lock_guard lock(mutex_);
  return userId_;
}

std::vector<LoadRecord> SimMediationSdk::RecentLoads() const {
  std::lock_guard lock(mutex_);
  return {loads_.begin(), loads_.end()};
}

std::vector<ShowRecord> SimMediationSdk::RecentShows() const {
  std::lock_guard lock(mutex_);
  return {shows_.begin(), shows_.end()};
}

std::uint64_t SimMediationSdk::LoadCount() const {
  std::lock_guard lock(mutex_);
  return loadCount_;
}

std::any SimMediationSdk::LocalExtraParameter(Family family, const std::string& unitId, const std::string& key) const {
  std::lock_guard lock(mutex_);
  const auto* unit = FindLocked(family, unitId);
  if (!unit) return {};
  auto it = unit->local.find(key);
  return it == unit->local.end() ? std::any() : it->second;
}

// Covers full-screen loads only. A load whose outcome is Never stays counted.
std::size_t SimMediationSdk::PendingLoadCount() const {
  std::lock_guard lock(mutex_);
  return pendingLoads_;
}

// Creates the unit on first use. The key includes the family, so one id used in two families has
// two states; the outcome queues and random sequences go by id alone and are shared between them.
SimMediationSdk::Unit& SimMediationSdk::UnitLocked(Family family, const std::string& unitId) {
  return units_[{family, unitId}];
}

const SimMediationSdk::Unit* SimMediationSdk::FindLocked(Family family, const std::string& unitId) const {
  auto it = units_.find({family, unitId});
  return it == units_.end() ? nullptr : &it->second;
}

// One sequence per unit id serves both loads and shows, so the order in which they are made
// affects what the seed gives.
engine::SeededRandom& SimMediationSdk::RandomLocked(const std::string& unitId) {
  auto it = randoms_.find(unitId);
  if (it == randoms_.end()) {
    it = randoms_.emplace(unitId, UnitRandom{engine::SeededRandom(SeedFor(script_.seed, unitId))}).first;
  }
  return it->second.random;
}

LoadOutcome SimMediationSdk::NextLoadLocked(const std::string& unitId) {
  const UnitScript& unit = script_.ForUnit(unitId);
  auto queue = loadQueues_.find(unitId);
  // The queue is copied from the script on first use and consumed from the copy. Once empty it
  // stays in the map, so it is not filled again and the rates take over.
  if (queue == loadQueues_.end()) queue = loadQueues_.emplace(unitId, unit.loads).first;
  if (!queue->second.empty()) {
    LoadOutcome outcome = std::move(queue->second.front());
    queue->second.pop_front();
    return outcome;
  }
  auto& random = RandomLocked(unitId);
  LoadOutcome outcome;
  // The order of the draws from here on is part of what a seed means: adding, removing or moving
  // one changes the outcomes of seeded runs.
  outcome.latencyMs = Between(random, unit.latencyMinMs, unit.latencyMaxMs);
  outcome.network = unit.networks.empty()
                        ? unit.network
                        : unit.networks[static_cast<std::size_t>(random.Next(static_cast<std::int32_t>(unit.networks.size())))];
  const double roll = random.NextDouble();
  // One roll is split into bands. With neverAnswersRate 0.1 and fillRate 0.5, a roll below 0.1
  // never answers, from there to 0.1 + 0.9 * 0.5 = 0.55 it fills, and above that it fails.
  if (roll < unit.neverAnswersRate) {
    outcome.kind = LoadOutcome::Kind::Never;
  } else if (roll < unit.neverAnswersRate + (1 - unit.neverAnswersRate) * unit.fillRate) {
    outcome.kind = LoadOutcome::Kind::Fill;
    // The script prices a thousand impressions, the outcome a single one: 10 becomes 0.01.
    outcome.revenue = Between(random, unit.ecpmMin, unit.ecpmMax) / 1000.0;
    // A waterfall that asked the other networks first, each answering sooner than the winner.
    for (const auto& name : unit.networks) {
      if (name == outcome.network) continue;
      outcome.responses.push_back({name, static_cast<std::int64_t>(Between(random, 0, outcome.latencyMs))});
    }
    outcome.responses.push_back({outcome.network, static_cast<std::int64_t>(outcome.latencyMs)});
  } else {
    outcome.kind = LoadOutcome::Kind::Fail;
    if (random.NextDouble() < unit.errorRate && !unit.errorCodes.empty()) {
      outcome.code =
          unit.errorCodes[static_cast<std::size_t>(random.Next(static_cast<std::int32_t>(unit.errorCodes.size())))];
    } else {
      outcome.code = unit.noFillCode;
    }
  }
  return outcome;
}

ShowOutcome SimMediationSdk::NextShowLocked(const std::string& unitId) {
  const UnitScript& unit = script_.ForUnit(unitId);
  auto queue = showQueues_.find(unitId);
  if (queue == showQueues_.end()) queue = showQueues_.emplace(unitId, unit.shows).first;
  if (!queue->second.empty()) {
    ShowOutcome outcome = queue->second.front();
    queue->second.pop_front();
    return outcome;
  }
  auto& random = RandomLocked(unitId);
  ShowOutcome outcome;
  // The rates choose between Close and DisplayFail only; NeverClose and a click come from the
  // queue alone.
  outcome.afterMs = unit.showMs;
  outcome.creativeIdMs = unit.creativeIdMs;
  outcome.code = unit.displayFailureCode;
  // All three draws are made even when the display fails, so each seeded show uses up the same
  // number of them.
  if (random.NextDouble() < unit.displayFailureRate) outcome.kind = ShowOutcome::Kind::DisplayFail;
  outcome.rewarded = random.NextDouble() < unit.rewardRate;
  outcome.revenueUnknown = random.NextDouble() < unit.revenueUnknownRate;
  return outcome;
}

// Turns a price per thousand impressions into one per impression, so "12" gives 0.012. No floor
// applies when the parameter is missing, null or not a number.
std::optional<double> SimMediationSdk::FloorLocked(const Unit& unit) const {
  auto it = unit.parameters.find(kFloorKey);
  if (it == unit.parameters.end() || !it->second) return std::nullopt;
  auto cpm = ParseNumber(*it->second);
  if (!cpm) return std::nullopt;
  return *cpm / 1000.0;
}

void SimMediationSdk::StartLoad(Family family, const std::string& unitId) {
  LoadOutcome outcome;
  std::optional<double> floor;
  {
    std::lock_guard lock(mutex_);
    auto& unit = UnitLocked(family, unitId);
    ++loadCount_;
    Keep(loads_, LoadRecord{family, unitId, unit.parameters, timeline_.Now()});
    // A request during a running load is recorded and counted but starts nothing, so a load has at
    // most one answer.
    if (unit.loading) return;
    unit.loading = true;
    // A new load gives up an ad that was ready, whatever the new outcome turns out to be.
    unit.ready = false;
    ++pendingLoads_;
    outcome = NextLoadLocked(unitId);
    floor = FloorLocked(unit);
  }
  // The loading flag stays set here, so later requests for this unit stop at the check above.
  if (outcome.kind == LoadOutcome::Kind::Never) return;
  // A fill below the floor turns into a no-fill: 0.01 against a floor of 0.012 fails with
  // kErrorNoFill, whatever no-fill code the script gives. An equal price passes.
  if (outcome.kind == LoadOutcome::Kind::Fill && floor && outcome.revenue < *floor) {
    outcome.kind = LoadOutcome::Kind::Fail;
    outcome.code = kErrorNoFill;
  }
  const double latency = outcome.latencyMs / 1000.0;
  WaterfallInfo waterfall{"sim_waterfall", "", static_cast<std::int64_t>(outcome.latencyMs), std::move(outcome.responses)};
  timeline_.Schedule(latency, [this, family, unitId, outcome = std::move(outcome), waterfall = std::move(waterfall)] {
    if (outcome.kind == LoadOutcome::Kind::Fill) {
      AdInfo info{unitId, outcome.network, outcome.revenue, "", outcome.network + "_placement", waterfall};
      {
        // State is written before Loaded goes out, so a handler can show the ad straight away.
        std::lock_guard lock(mutex_);
        auto& unit = UnitLocked(family, unitId);
        unit.loading = false;
        unit.ready = true;
        unit.loaded = info;
        --pendingLoads_;
      }
      FamilyEvents(family).Loaded.Raise(unitId, info);
    } else {
      ErrorInfo error{outcome.code, outcome.code == kErrorNoFill ? "No Fill" : "Load failed", waterfall};
      {
        std::lock_guard lock(mutex_);
        UnitLocked(family, unitId).loading = false;
        --pendingLoads_;
      }
      FamilyEvents(family).LoadFailed.Raise(unitId, error);
    }
  });
}

void SimMediationSdk::StartShow(Family family, const std::string& unitId, const std::string& placement) {
  ShowOutcome outcome;
  AdInfo info;
  bool ready = false;
  std::uint64_t showId = 0;
  {
    std::lock_guard lock(mutex_);
    auto& unit = UnitLocked(family, unitId);
    Keep(shows_, ShowRecord{family, unitId, placement});
    // The ad is used up inside the lock, so of two quick shows only one gets it and the other is
    // answered with kNotReadyCode.
    ready = unit.ready;
    if (ready) {
      unit.ready = false;
      outcome = NextShowLocked(unitId);
      // A display that fails never covers the screen.
      unit.showing = outcome.kind != ShowOutcome::Kind::DisplayFail;
      unit.closing = false;
      info = unit.loaded;
      info.Placement = placement;
      unit.shown = info;
      unit.showId = showId = ++showCount_;
      unit.showStartedAt = timeline_.Now();
      unit.showSeconds = outcome.afterMs / 1000.0;
    }
  }
  auto& events = FamilyEvents(family);
  if (!ready) {
    // Goes through the timeline like the other answers, even with nothing to wait for.
    timeline_.Schedule(0, [&events, unitId, placement] {
      AdInfo none;
      none.AdUnitIdentifier = unitId;
      none.Placement = placement;
      events.DisplayFailed.Raise(unitId, ErrorInfo{kNotReadyCode, "Ad not ready", std::nullopt}, none);
    });
    return;
  }
  if (outcome.kind == ShowOutcome::Kind::DisplayFail) {
    timeline_.Schedule(0, [&events, unitId, info, outcome] {
      events.DisplayFailed.Raise(unitId, ErrorInfo{outcome.code, "Display failed", info.Waterfall}, info);
    });
    return;
  }
  AdInfo paid = info;
  // Only the revenue event carries the unknown price; Displayed and the later events keep the real
  // one.
  if (outcome.revenueUnknown) paid.Revenue = -1;
  auto creativeId = [&events, unitId, info] {
    events.ReviewCreativeIdGenerated.Raise(unitId, "creative-" + info.NetworkName, info);
  };
  // A creative id known at once comes before the revenue, as it does when the network has it ready.
  if (outcome.creativeIdMs == 0) timeline_.Schedule(0, creativeId);
  // One callback raises these, which fixes their order: displayed, revenue, click.
  timeline_.Schedule(0, [&events, unitId, info, paid, outcome] {
    events.Displayed.Raise(unitId, info);
    events.RevenuePaid.Raise(unitId, paid);
    if (outcome.click) events.Clicked.Raise(unitId, info);
  });
  // A negative time, the default, sends no creative id.
  if (outcome.creativeIdMs > 0) timeline_.Schedule(outcome.creativeIdMs / 1000.0, creativeId);
  // Such a show ends only through CloseShowing.
  if (outcome.kind == ShowOutcome::Kind::NeverClose) return;
  timeline_.Schedule(outcome.afterMs / 1000.0, [this, family, unitId, showId, outcome] {
    bool rewarded = false;
    {
      std::lock_guard lock(mutex_);
      // Decided when the show ends, not when it starts. Reaching this timer means the ad's full
      // length has passed, which is enough when a player watches; otherwise the script's viewer
      // decides.
      rewarded = family == Family::Rewarded && (watchedByPlayer_ || outcome.rewarded);
    }
    EndShow(family, unitId, showId, rewarded);
  });
}

void SimMediationSdk::EndShow(Family family, const std::string& unitId, std::uint64_t showId, bool rewarded) {
  AdInfo info;
  {
    std::lock_guard lock(mutex_);
    auto& unit = UnitLocked(family, unitId);
    // The timer and CloseShowing can both get here for one show. The first clears the showing flag
    // and the second stops; the id also stops a timer left from an earlier show once the unit
    // shows again.
    if (!unit.showing || unit.showId != showId) return;
    unit.showing = false;
    info = unit.shown;
  }
  auto& events = FamilyEvents(family);
  // The reward goes out before Hidden, so a handler that acts on the close already knows of it.
  if (rewarded) events.ReceivedReward.Raise(unitId, Reward{"coins", 1}, info);
  events.Hidden.Raise(unitId, info);
}

void SimMediationSdk::SetWatchedByPlayer(bool watched) {
  std::lock_guard lock(mutex_);
  watchedByPlayer_ = watched;
}

bool SimMediationSdk::IsWatchedByPlayer() const {
  std::lock_guard lock(mutex_);
  return watchedByPlayer_;
}

std::optional<SimMediationSdk::ShowingAd> SimMediationSdk::Showing() const {
  std::lock_guard lock(mutex_);
  std::optional<ShowingAd> newest;
  for (const auto& [key, unit] : units_) {
    // The highest show id wins, which is the most recent start. Banners and shows already closing
    // are passed over.
    if (key.first == Family::Banner || !unit.showing || unit.closing || (newest && newest->id > unit.showId)) continue;
    newest = ShowingAd{unit.showId, key.first, key.second, unit.shown.NetworkName, unit.shown.Placement,
                       unit.showStartedAt, unit.showSeconds};
  }
  return newest;
}

bool SimMediationSdk::CloseShowing() {
  std::optional<ShowingAd> showing;
  bool watched = false;
  {
    std::lock_guard lock(mutex_);
    Unit* newest = nullptr;
    for (auto& [key, unit] : units_) {
      // The same choice as in Showing, so the close button ends the ad that the card displays.
      if (key.first == Family::Banner || !unit.showing || unit.closing || (newest && newest->showId > unit.showId)) continue;
      newest = &unit;
      showing = ShowingAd{unit.showId, key.first, key.second, unit.shown.NetworkName, unit.shown.Placement,
                          unit.showStartedAt, unit.showSeconds};
    }
    // Also the answer to a second tap, as the show is then marked closing.
    if (!newest) return false;
    // Off the screen at once; the end goes out on the network's thread like every other answer.
    newest->closing = true;
    // Time alone decides here, not the watched-by-player setting. An ad of 5 s started at 0.1 s
    // counts as watched when closed from 5.1 s on.
    watched = timeline_.Now() >= showing->startedAt + showing->seconds;
  }
  timeline_.Schedule(0, [this, showing, watched] {
    EndShow(showing->family, showing->unitId, showing->id, showing->family == Family::Rewarded && watched);
  });
  return true;
}

// A banner counts once it is shown and has had a fill. A failed refresh does not touch
// unit.loaded, so the last ad stays up. With several shown, the first in the order of units_ is
// taken.
std::optional<SimMediationSdk::VisibleBannerAd> SimMediationSdk::VisibleBanner() const {
  std::lock_guard lock(mutex_);
  for (const auto& [key, unit] : units_)
    if (key.first == Family::Banner && unit.bannerShown && !unit.loaded.NetworkName.empty())
      return VisibleBannerAd{key.second, unit.loaded.NetworkName};
  return std::nullopt;
}

void SimMediationSdk::BannerCycle(const std::string& unitId, std::uint64_t generation) {
  LoadOutcome outcome;
  std::optional<double> floor;
  double refresh = script_.bannerRefreshSeconds;
  {
    std::lock_guard lock(mutex_);
    auto& unit = UnitLocked(Family::Banner, unitId);
    // A cycle whose generation is out of date ends here and schedules nothing more.
    if (unit.refreshGeneration != generation) return;
    ++loadCount_;
    Keep(loads_, LoadRecord{Family::Banner, unitId, unit.parameters, timeline_.Now()});
    outcome = NextLoadLocked(unitId);
    floor = FloorLocked(unit);
    // Looked up at every request, so a new interval takes effect from the next one. Null, zero,
    // negative or unreadable values leave the script's interval in place.
    auto it = unit.parameters.find(kRefreshKey);
    if (it != unit.parameters.end() && it->second) {
      if (auto seconds = ParseNumber(*it->second); seconds && *seconds > 0) refresh = *seconds;
    }
  }
  if (outcome.kind == LoadOutcome::Kind::Fill && floor && outcome.revenue < *floor) {
    outcome.kind = LoadOutcome::Kind::Fail;
    outcome.code = kErrorNoFill;
  }
  // The next request waits for latency plus refresh: 100 ms and 30 s give 30.1 s. It is scheduled
  // even after a failure or a load that never answers, so the banner keeps trying.
  const double latency = outcome.latencyMs / 1000.0;
  if (outcome.kind != LoadOutcome::Kind::Never) {
    WaterfallInfo waterfall{"sim_waterfall", "", static_cast<std::int64_t>(outcome.latencyMs), outcome.responses};
    timeline_.Schedule(latency, [this, unitId, outcome, waterfall] {
      if (outcome.kind == LoadOutcome::Kind::Fill) {
        AdInfo info{unitId, outcome.network, outcome.revenue, "", outcome.network + "_banner", waterfall};
        bool shown = false;
        {
          std::lock_guard lock(mutex_);
          auto& unit = UnitLocked(Family::Banner, unitId);
          // Stored before the placement is filled in. Placement and visibility are read when the
          // answer comes, not when the request was made.
          unit.loaded = info;
          shown = unit.bannerShown;
          info.Placement = unit.placement;
        }
        Banners.Loaded.Raise(unitId, info);
        // A hidden banner still loads but reports no revenue.
        if (shown) Banners.RevenuePaid.Raise(unitId, info);
      } else {
        Banners.LoadFailed.Raise(unitId, ErrorInfo{outcome.code, "Banner load failed", waterfall});
      }
    });
  }
  // The banner refreshes itself for as long as it lives, one request in flight at a time.
  timeline_.Schedule(latency + refresh, [this, unitId, generation] { BannerCycle(unitId, generation); });
}

}  // namespace sdk::mediation
