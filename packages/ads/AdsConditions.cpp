/*
 * Decides whether an ad may show by comparing session counters, elapsed times, names or callback
 * results with a config copied at construction, and logs the outcome. Conditions combine by
 * logical AND: the composite and per-placement ones walk a list and stop at the first that is not
 * met, so later ones neither run nor log, and an empty list is met. Session values are held by
 * reference and must outlive the conditions that read them. CompositeAdsConditions applies the
 * same AND one level up, over whole handlers.
 */
#include "ads/AdsConditions.h"

#include <algorithm>
#include <stdexcept>

#include "ads/AdsDebug.h"

namespace BW::Ads::Conditions {

using Tools::AdsDebug;
using Tools::InvariantNumber;

namespace {
std::string Bool(bool value) { return value ? "True" : "False"; }
std::string Number(double value) { return InvariantNumber(value); }
}  // namespace

std::string SkipConfig::ToString() const {
  return "firstSessions=" + std::to_string(firstSessionsCount) + ",secondsFromInstall=" + Number(secondsInApp) +
         ",triggers=" + std::to_string(triggersCount);
}

SkipAdCondition::SkipAdCondition(SkipConfig config, IAdsSessionValues& sessionValues)
    : config_(config), sessionValues_(sessionValues) {
  AdsDebug::Log("SkipAdCondition created, SkipConfig=" + config_.ToString());
}

bool SkipAdCondition::IsMet(const std::string&) {
  const std::int32_t session = sessionValues_.Session();
  const auto prefix = [](bool met) { return "[SkipAdCondition] => " + Bool(met) + " |"; };
  // The subtraction makes the limit inclusive: with firstSessionsCount 1, session 1 gives 0 < 1
  // and is refused, while session 2 gives 1 < 1 and goes on to the time test.
  if (session - 1 < config_.firstSessionsCount) {
    AdsDebug::Log(prefix(false) + " session=" + std::to_string(session) + "<=config=" +
                  std::to_string(config_.firstSessionsCount));
    return false;
  }
  // The two limits are alternatives and never add up: the first session waits for secondsInApp,
  // another one for secondsInSession. Both are held against the same time since app start.
  const float threshold = session == IAdsSessionValues::FIRST_SESSION ? config_.secondsInApp : config_.secondsInSession;
  const double sinceStart = sessionValues_.GetTimeSinceAppStart();
  // Reaching the threshold exactly is enough, so a threshold of 0 passes even at time 0.
  if (sinceStart < threshold) {
    AdsDebug::Log(prefix(false) + " session=" + std::to_string(session) + ", " + Number(sinceStart) +
                  "<config=" + Number(threshold));
    return false;
  }
  const std::int32_t triggers = sessionValues_.TriggerCount();
  // Reaching the count is enough. When the trigger is recorded before the test, the current
  // request counts too: with triggersCount 3, requests one and two are refused and the third
  // passes.
  if (triggers >= config_.triggersCount) {
    AdsDebug::Log(prefix(true) + " trigger=" + std::to_string(triggers) + ",session=" + std::to_string(session) + "," +
                  Number(sinceStart) + " |" + " config=" + std::to_string(config_.triggersCount) + ",session=" +
                  std::to_string(config_.firstSessionsCount) + "," + Number(config_.secondsInApp));
    return true;
  }
  AdsDebug::Log(prefix(false) + " trigger=" + std::to_string(triggers) + "<config=" +
                std::to_string(config_.triggersCount));
  return false;
}

ShowEveryAdCondition::ShowEveryAdCondition(std::int32_t showEvery, IAdsSessionValues& sessionValues)
    : showEvery_(showEvery), sessionValues_(sessionValues) {
  AdsDebug::Log("SkipEveryAdCondition created, ShowEvery=" + std::to_string(showEvery_));
}

bool ShowEveryAdCondition::IsMet(const std::string&) {
  // Zero or less blocks for good. This must come before the first-trigger exception below, which
  // would otherwise let one ad through.
  if (showEvery_ <= 0) return false;
  const std::int32_t skips = sessionValues_.TotalConsecutiveSkips();
  // The first trigger passes whatever the skips. After that the current request counts as one more
  // attempt: with showEvery 3, 0 and 1 skips give 1 and 2 and are refused, 2 skips give 3 and
  // pass. The skips are a total, not a count for the asked placement.
  const bool met = sessionValues_.TriggerCount() < 2 || skips + 1 >= showEvery_;
  AdsDebug::Log("[SkipEveryAdCondition] => " + Bool(met) +
                " | attemptsTillNextShow=" + std::to_string(showEvery_ - skips - 1));
  return met;
}

CooldownAdCondition::CooldownAdCondition(CooldownAdConditionConfig config, IAdsSessionValues& sessionValues,
                                         std::function<double()> unscaledNow)
    : config_(std::move(config)), sessionValues_(sessionValues), unscaledNow_(std::move(unscaledNow)) {
  AdsDebug::Log("CooldownAdCondition created, Cooldown=" + Number(config_.Cooldown) +
                ", AfterAdType=" + ToLogString(config_.AfterAdType));
}

bool CooldownAdCondition::IsMet(const std::string&) {
  // The clock is called without a check, so it must be set, and it must be the one the show times
  // were taken from, or the difference means nothing.
  const double elapsed = unscaledNow_() - sessionValues_.GetLastTimeAdWasShown(config_.AfterAdType);
  // Since the comparison is strict, a cooldown of 0 still refuses a request made at the very clock
  // reading of the last show.
  const bool met = elapsed > config_.Cooldown;
  AdsDebug::Log("[CooldownAdCondition " + config_.Description + "] => " + Bool(met) + " |" +
                " timeFromLastShow=" + Number(elapsed) + ">cooldown=" + Number(config_.Cooldown));
  return met;
}

CooldownPerPlacementAdCondition::CooldownPerPlacementAdCondition(CooldownPerPlacementAdConditionConfig config,
                                                                 IAdsSessionValues& sessionValues,
                                                                 std::function<double()> unscaledNow)
    : config_(std::move(config)), sessionValues_(sessionValues), unscaledNow_(std::move(unscaledNow)) {
  AdsDebug::Log("PerPlacementAdCondition created, AfterAdType=" + ToLogString(config_.AfterAdType));
}

bool CooldownPerPlacementAdCondition::IsMet(const std::string&) {
  const std::string& last = sessionValues_.GetLastShownAdPlacement(config_.AfterAdType);
  auto it = config_.Cooldowns.find(last);
  // A placement without an entry gets DefaultCooldown. With Cooldowns {a: 10} and a default of 30,
  // a request for b after an ad at a waits 10 seconds, and a request for a after an ad at b waits
  // 30.
  const float cooldown = it == config_.Cooldowns.end() ? config_.DefaultCooldown : it->second;
  const double elapsed = unscaledNow_() - sessionValues_.GetLastTimeAdWasShown(config_.AfterAdType);
  const bool met = elapsed > cooldown;
  AdsDebug::Log("[PerPlacementAdCondition after: " + last + "] => " + Bool(met) + " |" +
                " timeFromLastShow=" + Number(elapsed) + ">cooldown=" + Number(cooldown));
  return met;
}

const std::vector<Condition>* PerPlacementConditions::GetConditions(const std::string& placement) const {
  auto it = placementConditions_.find(placement);
  // A placement's own list replaces the default one and is not merged with it, so even an empty
  // list here hides the defaults. The pointer leads into this object and must not outlive it.
  if (it != placementConditions_.end()) return &it->second;
  return default_ ? &*default_ : nullptr;
}

bool PerPlacementConditions::IsMet(const std::string& placement) {
  const auto* conditions = GetConditions(placement);
  // No list at all means no restriction, the same answer as an empty list gives.
  if (!conditions) return true;
  return std::all_of(conditions->begin(), conditions->end(),
                     [&](const Condition& condition) { return condition->IsMet(placement); });
}

bool CompositeAdCondition::IsMet(const std::string& placement) {
  return std::all_of(conditions_.begin(), conditions_.end(),
                     [&](const Condition& condition) { return condition->IsMet(placement); });
}

PlacementFilterCondition::PlacementFilterCondition(std::vector<std::string> whitelist)
    : whitelist_(std::move(whitelist)) {
  // Joined once here because the log line needs it at each test. The loop reads the member, since
  // the parameter has already been moved from.
  for (const auto& name : whitelist_) logWhitelist_ += (logWhitelist_.empty() ? "" : ",") + name;
}

bool PlacementFilterCondition::IsMet(const std::string& placement) {
  // The match is exact and case-sensitive, and an empty whitelist refuses every placement.
  const bool met = std::find(whitelist_.begin(), whitelist_.end(), placement) != whitelist_.end();
  AdsDebug::Log("[PlacementFilterCondition] " + Bool(met) + " => placement=" + placement + ", whitelist=[" +
                logWhitelist_ + "]");
  return met;
}

bool InterstitialsSinceLastDoubleCondition::IsMet(const std::string&) {
  const std::int32_t since = sessionValues_.InterstitialsSinceLastDouble();
  const bool met = since >= required_;
  AdsDebug::Log("[InterstitialsSinceLastDoubleCondition] " + Bool(met) + " => interstitials since last double=" +
                std::to_string(since) + ", required=" + std::to_string(required_));
  return met;
}

namespace {

std::string Lowered(std::string_view text) {
  std::string out(text);
  // Changes ASCII letters only, whatever the locale; other bytes, such as those of UTF-8
  // sequences, stay as they are.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

ImpatientCampaignsMinLevelCondition::ImpatientCampaignsMinLevelCondition(ImpatientCampaignsConfig config)
    : config_(std::move(config)) {
  AdsDebug::Log("[ImpatientCampaignsMinLevelCondition] Created.");
  AdsDebug::Log("\tRegular requirement = " + std::to_string(config_.regularLevelRequirement));
  AdsDebug::Log("\tImpatient requirement = " + std::to_string(config_.impatientLevelRequirement));
  AdsDebug::Log("\tImpatient campaigns:");
  for (const std::string& network : config_.impatientNetworks) AdsDebug::Log("\t\t" + network);
}

bool ImpatientCampaignsMinLevelCondition::IsMet(const std::string&) {
  // An unset callback is treated like an unknown attribution, which leads to the regular
  // requirement.
  const std::optional<std::string> network =
      config_.attributionNetwork ? config_.attributionNetwork() : std::optional<std::string>{};
  bool impatient = false;
  if (network) {
    const std::string lowered = Lowered(*network);
    // Both sides are lowered and a match may lie anywhere in the name, so "install NETWORK"
    // matches "Fast Install Network". One match is enough; the order of the list does not matter.
    for (const std::string& candidate : config_.impatientNetworks)
      if (lowered.find(Lowered(candidate)) != std::string::npos) impatient = true;
  }
  const std::int32_t requirement = impatient ? config_.impatientLevelRequirement : config_.regularLevelRequirement;
  // Without a level callback the player counts as having completed 0 levels, which meets only a
  // requirement of 0 or less.
  const std::int32_t completed = config_.getCompleteLevels ? config_.getCompleteLevels() : 0;
  const bool met = completed >= requirement;
  AdsDebug::Log("[ImpatientCampaignsMinLevelCondition] => " + Bool(met));
  AdsDebug::Log("\tCompleted levels = " + std::to_string(completed));
  AdsDebug::Log("\tLevel requirement = " + std::to_string(requirement));
  AdsDebug::Log("\tNetwork = " + network.value_or(""));
  AdsDebug::Log("\tImpatient = " + Bool(impatient));
  return met;
}

IntAdCondition::IntAdCondition(IntAdConditionConfig config) : config_(std::move(config)) {
  AdsDebug::Log("IntAdCondition created");
}

bool IntAdCondition::IsMet(const std::string&) {
  using Op = IntAdConditionConfig::Operator;
  // Both callbacks are needed: calling an empty std::function throws std::bad_function_call. They
  // run at each test, so the values are current.
  const std::int32_t a = config_.GetFirstValue();
  const std::int32_t b = config_.GetSecondValue();
  bool met = false;
  const char* symbol = "";
  switch (config_.Operation) {
    case Op::Greater: met = a > b; symbol = ">"; break;
    case Op::GreaterOrEqual: met = a >= b; symbol = ">="; break;
    case Op::Equal: met = a == b; symbol = "=="; break;
    case Op::LessOrEqual: met = a <= b; symbol = "<="; break;
    case Op::Less: met = a < b; symbol = "<"; break;
    // Reached by an integer cast to the enumeration from outside 0 to 4; the exception leaves
    // before anything is logged.
    default: throw std::invalid_argument("Operator");
  }
  AdsDebug::Log("[IntAdCondition] => " + Bool(met) + " |" + " firstValue=" + std::to_string(a) + " " + symbol +
                " secondValue=" + std::to_string(b));
  return met;
}

void CompositeAdsConditions::Remove(const std::shared_ptr<IAdsConditions>& handler) {
  // Compares pointers, not contents: every entry for this same object goes, and an unknown handler
  // changes nothing.
  std::erase(handlers_, handler);
}

bool CompositeAdsConditions::CanShowInterstitial(const std::string& placement) {
  // With no handlers the answer is yes. Handlers must not add or remove entries while they are
  // being asked, as that would invalidate the iteration; this holds for the other questions and
  // for Configure too.
  return std::all_of(handlers_.begin(), handlers_.end(), [&](auto& h) { return h->CanShowInterstitial(placement); });
}

bool CompositeAdsConditions::CanShowDoubleInterstitial(const std::string& placement) {
  return std::all_of(handlers_.begin(), handlers_.end(), [&](auto& h) { return h->CanShowDoubleInterstitial(placement); });
}

bool CompositeAdsConditions::CanShowAdUnit(const std::string& adUnitId, const Tools::AdShowContext& context) {
  return std::all_of(handlers_.begin(), handlers_.end(), [&](auto& h) { return h->CanShowAdUnit(adUnitId, context); });
}

bool CompositeAdsConditions::CanAutoloadAdUnit(const std::string& adUnitId) {
  // A handler that does not override this question answers yes, so it never holds back
  // autoloading.
  return std::all_of(handlers_.begin(), handlers_.end(), [&](auto& h) { return h->CanAutoloadAdUnit(adUnitId); });
}

void CompositeAdsConditions::Configure() {
  // Unlike the questions above, this reaches every handler, in the order they were added.
  for (auto& handler : handlers_) handler->Configure();
}

}  // namespace BW::Ads::Conditions
