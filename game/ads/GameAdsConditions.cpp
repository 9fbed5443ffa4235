/*
 * Decides whether an interstitial may show at a placement by combining the remote config's own
 * conditions with a minimum of completed levels and an interval per placement. Configure builds
 * the combined condition and rebuilds it on each remote update; CanShowInterstitial only asks the
 * latest one. Until a build succeeds, interstitials are refused. Levels and show times are read
 * live at each check, while the thresholds are fixed at build time.
 */
#include "ads/GameAdsConditions.h"

#include <fmt/format.h>

#include "ads/AdsDebug.h"
#include "ads/IAdsController.h"
#include "gameplay/IUserProgressService.h"
#include "remote/IRemoteConfigService.h"

namespace BW::Ads {
using Tools::AdsDebug;

namespace {
const char* Bool(bool value) { return value ? "True" : "False"; }
}  // namespace

// Keeps a reference to the progress service, which must outlive the condition.
PassLevelsCondition::PassLevelsCondition(const Gameplay::IUserProgressService& progress, std::int32_t needLevels)
    : progress_(progress), needLevels_(needLevels) {
  AdsDebug::Log(fmt::format("PassLevelsCondition created, needLevels={}", needLevels_));
}

bool PassLevelsCondition::IsMet(const std::string&) {
  const std::int32_t completed = progress_.GetAllCompletedLevelsCount();
  // Reaching the number is enough: with needLevels 5, four completed levels refuse and five pass.
  const bool met = completed >= needLevels_;
  AdsDebug::Log(fmt::format("[PassLevelsCondition] => {} | needLevels={}<=completedLevels={}", Bool(met), needLevels_,
                            completed));
  return met;
}

SelfIntervalCondition::SelfIntervalCondition(const AdsValues& values, Config config)
    : values_(values), config_(std::move(config)) {
  AdsDebug::Log(fmt::format("SelfIntervalCondition created, Placement={}, SelfInterval={}", config_.DebugPlacement,
                            config_.SelfInterval));
}

bool SelfIntervalCondition::IsMet(const std::string& placement) {
  const double last = values_.GetAdTime(placement);
  // GetAdTime returns -1 for a placement without a successful show, so the first ad there does not
  // wait for the interval.
  if (last < 0) {
    AdsDebug::Log("[SelfIntervalCondition] => True | Placement=" + placement + " No ads were shown for this placement");
    return true;
  }
  const double now = values_.Now();
  // Strictly more than the interval must have passed: after a show at 42.5 with an interval of 30,
  // a check at 72.5 is refused and one at 72.6 passes.
  const bool met = now - last > config_.SelfInterval;
  AdsDebug::Log(fmt::format("[SelfIntervalCondition] => {} | Placement={}, (prev={:.1f}+interval={}={:.1f})<=CurrentTime={:.1f}",
                            Bool(met), placement, last, config_.SelfInterval, last + config_.SelfInterval, now));
  return met;
}

AdsConditions::AdsConditions(std::shared_ptr<Remote::IRemoteConfigService> remote,
                             std::shared_ptr<Gameplay::IUserProgressService> progress, std::shared_ptr<AdsValues> values)
    : remote_(std::move(remote)), progress_(std::move(progress)), values_(std::move(values)) {}

bool AdsConditions::CanShowInterstitial(const std::string& placement) {
  if (!interstitialCondition_) {
    AdsDebug::LogWarning("interstitial refused: the game's ads conditions are not configured yet");
    return false;
  }
  return interstitialCondition_->IsMet(placement);
}

void AdsConditions::Configure() {
  Build();
  // Calling Configure again rebuilds the conditions but does not connect twice, so one update
  // causes one build.
  if (!remoteUpdated_.Connected()) remoteUpdated_ = remote_->Updated.Connect([this] { Build(); });
}

void AdsConditions::Build() {
  const auto& config = remote_->GetRemoteValues().AdsConfig();
  // Returning here leaves the previous conditions in force; a failed rebuild does not switch
  // interstitials off once they have been configured.
  if (!config || !controller_) {
    AdsDebug::LogError(!config ? "AdsConditions: no ads_config to build the interstitial conditions from"
                               : "AdsConditions: no ads controller to build the interstitial conditions for");
    return;
  }
  std::vector<Conditions::Condition> conditions =
      config->CreateShowInterstitialConditions(controller_->SessionValues(), [values = values_] { return values->Now(); });
  conditions.push_back(std::make_shared<PassLevelsCondition>(*progress_, config->InterstitialPassLevels));
  auto perPlacement = std::make_shared<Conditions::PerPlacementConditions>();
  for (const auto& [placement, entry] : config->PlacementConfigsEx) {
    // An empty entry or an interval of zero or less adds no interval condition for that placement.
    if (!entry || entry->SelfInterval <= 0) continue;
    // This condition refers to *values_ without owning it; the values_ member keeps the object
    // alive.
    perPlacement->Set(placement, {std::make_shared<SelfIntervalCondition>(
                                     *values_, SelfIntervalCondition::Config{placement, entry->SelfInterval})});
  }
  conditions.push_back(std::move(perPlacement));
  // Assigned last, once the full set is ready, so a check sees either the old set or the complete
  // new one.
  interstitialCondition_ = std::make_shared<Conditions::CompositeAdCondition>(std::move(conditions));
}

}  // namespace BW::Ads
