#pragma once
// The game's show-condition handler for the ads controller: the library's interstitial rule built
// from the remote "ads_config", then a least number of completed levels and a least time between two
// ads of the same placement. Rebuilt whole on every remote update. It never allows a double
// interstitial and never refuses a unit. Main thread only.

#include <memory>
#include <string>

#include "ads/AdsConditions.h"
#include "ads/AdsValues.h"
#include "engine/core/Signal.h"

namespace BW::Gameplay {
class IUserProgressService;
}
namespace BW::Remote {
class IRemoteConfigService;
}

namespace BW::Ads {

class IAdsController;

// Met once at least `needLevels` levels are completed.
class PassLevelsCondition final : public Conditions::IAdsCondition {
 public:
  PassLevelsCondition(const Gameplay::IUserProgressService& progress, std::int32_t needLevels);
  bool IsMet(const std::string& placement) override;

 private:
  const Gameplay::IUserProgressService& progress_;
  std::int32_t needLevels_;
};

// Met when the placement never showed an ad, or strictly more than SelfInterval seconds passed
// since its last one.
class SelfIntervalCondition final : public Conditions::IAdsCondition {
 public:
  struct Config {
    std::string DebugPlacement;
    std::int32_t SelfInterval = 0;
  };
  SelfIntervalCondition(const AdsValues& values, Config config);
  bool IsMet(const std::string& placement) override;

 private:
  const AdsValues& values_;
  Config config_;
};

class AdsConditions final : public Conditions::IAdsConditions {
 public:
  AdsConditions(std::shared_ptr<Remote::IRemoteConfigService> remote,
                std::shared_ptr<Gameplay::IUserProgressService> progress, std::shared_ptr<AdsValues> values);

  // The controller whose session values the library's conditions read; set before Configure.
  void SetController(IAdsController& controller) { controller_ = &controller; }

  // Refused until Configure has built the rule.
  bool CanShowInterstitial(const std::string& placement) override;
  bool CanShowDoubleInterstitial(const std::string&) override { return false; }
  bool CanShowAdUnit(const std::string&, const Tools::AdShowContext&) override { return true; }
  // Builds the rule now and again on every remote update.
  void Configure() override;

 private:
  void Build();

  std::shared_ptr<Remote::IRemoteConfigService> remote_;
  std::shared_ptr<Gameplay::IUserProgressService> progress_;
  std::shared_ptr<AdsValues> values_;
  IAdsController* controller_ = nullptr;
  std::shared_ptr<Conditions::IAdsCondition> interstitialCondition_;
  engine::ScopedConnection remoteUpdated_;
};

}  // namespace BW::Ads
