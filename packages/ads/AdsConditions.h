#pragma once
// Show conditions: small objects with one test, IsMet(placement), that read the controller's
// session values at each test and hold no state of their own. Each test logs one line that begins
// with its bracketed name and its result. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdShowContext.h"
#include "ads/AdsSessionValues.h"

namespace BW::Ads::Conditions {

class IAdsCondition {
 public:
  virtual ~IAdsCondition() = default;
  virtual bool IsMet(const std::string& placement) = 0;
};
using Condition = std::shared_ptr<IAdsCondition>;

struct SkipConfig {
  std::int32_t firstSessionsCount = 0;
  float secondsInApp = 0;
  float secondsInSession = 0;
  std::int32_t triggersCount = 0;
  // "firstSessions={0},secondsFromInstall={1},triggers={2}".
  std::string ToString() const;
};

class SkipAdCondition final : public IAdsCondition {
 public:
  SkipAdCondition(SkipConfig config, IAdsSessionValues& sessionValues);
  bool IsMet(const std::string& placement) override;

 private:
  SkipConfig config_;
  IAdsSessionValues& sessionValues_;
};

class ShowEveryAdCondition final : public IAdsCondition {
 public:
  ShowEveryAdCondition(std::int32_t showEvery, IAdsSessionValues& sessionValues);
  bool IsMet(const std::string& placement) override;

 private:
  std::int32_t showEvery_;
  IAdsSessionValues& sessionValues_;
};

struct CooldownAdConditionConfig {
  float Cooldown = 0;
  Ad AfterAdType = Ad::Interstitial;
  std::string Description;
};

// Met when strictly more than the cooldown has passed, in unscaled engine seconds, since the last
// show of the format; a format never shown this run counts as shown at the lowest time.
class CooldownAdCondition final : public IAdsCondition {
 public:
  CooldownAdCondition(CooldownAdConditionConfig config, IAdsSessionValues& sessionValues,
                      std::function<double()> unscaledNow);
  bool IsMet(const std::string& placement) override;
  const CooldownAdConditionConfig& Config() const { return config_; }

 private:
  CooldownAdConditionConfig config_;
  IAdsSessionValues& sessionValues_;
  std::function<double()> unscaledNow_;
};

struct CooldownPerPlacementAdConditionConfig {
  std::map<std::string, float> Cooldowns;
  float DefaultCooldown = 0;
  Ad AfterAdType = Ad::Interstitial;
};

// The cooldown of the placement of the previous ad of the format, not of the asked one.
class CooldownPerPlacementAdCondition final : public IAdsCondition {
 public:
  CooldownPerPlacementAdCondition(CooldownPerPlacementAdConditionConfig config, IAdsSessionValues& sessionValues,
                                  std::function<double()> unscaledNow);
  bool IsMet(const std::string& placement) override;

 private:
  CooldownPerPlacementAdConditionConfig config_;
  IAdsSessionValues& sessionValues_;
  std::function<double()> unscaledNow_;
};

class PerPlacementConditions final : public IAdsCondition {
 public:
  void Set(const std::string& placement, std::vector<Condition> conditions) {
    placementConditions_[placement] = std::move(conditions);
  }
  const std::optional<std::vector<Condition>>& Default() const { return default_; }
  void SetDefault(std::optional<std::vector<Condition>> conditions) { default_ = std::move(conditions); }
  // The placement's own conditions, else the default ones; none when neither exists.
  const std::vector<Condition>* GetConditions(const std::string& placement) const;
  bool IsMet(const std::string& placement) override;

 private:
  std::map<std::string, std::vector<Condition>> placementConditions_;
  std::optional<std::vector<Condition>> default_;
};

class CompositeAdCondition final : public IAdsCondition {
 public:
  explicit CompositeAdCondition(std::vector<Condition> conditions) : conditions_(std::move(conditions)) {}
  bool IsMet(const std::string& placement) override;
  const std::vector<Condition>& Conditions() const { return conditions_; }

 private:
  std::vector<Condition> conditions_;
};

class PlacementFilterCondition final : public IAdsCondition {
 public:
  explicit PlacementFilterCondition(std::vector<std::string> whitelist);
  bool IsMet(const std::string& placement) override;

 private:
  std::vector<std::string> whitelist_;
  std::string logWhitelist_;
};

class InterstitialsSinceLastDoubleCondition final : public IAdsCondition {
 public:
  InterstitialsSinceLastDoubleCondition(std::int32_t required, IAdsSessionValues& sessionValues)
      : required_(required), sessionValues_(sessionValues) {}
  bool IsMet(const std::string& placement) override;

 private:
  std::int32_t required_;
  IAdsSessionValues& sessionValues_;
};

class StubAdCondition final : public IAdsCondition {
 public:
  explicit StubAdCondition(bool stub) : stub_(stub) {}
  bool IsMet(const std::string&) override { return stub_; }

 private:
  bool stub_;
};

struct IntAdConditionConfig {
  enum class Operator : std::int32_t { Greater = 0, GreaterOrEqual = 1, Equal = 2, LessOrEqual = 3, Less = 4 };
  std::function<std::int32_t()> GetFirstValue;
  Operator Operation = Operator::Greater;
  std::function<std::int32_t()> GetSecondValue;
};

class IntAdCondition final : public IAdsCondition {
 public:
  explicit IntAdCondition(IntAdConditionConfig config);
  // std::invalid_argument for an operator outside the enumeration.
  bool IsMet(const std::string& placement) override;

 private:
  IntAdConditionConfig config_;
};

// A level requirement that is stricter for players who came from an impatient campaign: when the
// install's attribution network contains one of `impatientNetworks` (ignoring case), ads wait for
// `impatientLevelRequirement` completed levels, otherwise for `regularLevelRequirement`.
struct ImpatientCampaignsConfig {
  std::int32_t regularLevelRequirement = 0;
  std::int32_t impatientLevelRequirement = 0;
  std::function<std::int32_t()> getCompleteLevels;
  // The network of the retained attribution; none while no attribution is known.
  std::function<std::optional<std::string>()> attributionNetwork;
  std::vector<std::string> impatientNetworks;
};

class ImpatientCampaignsMinLevelCondition final : public IAdsCondition {
 public:
  explicit ImpatientCampaignsMinLevelCondition(ImpatientCampaignsConfig config);
  bool IsMet(const std::string& placement) override;

 private:
  ImpatientCampaignsConfig config_;
};

// A condition handler answers the controller's questions.
class IAdsConditions {
 public:
  virtual ~IAdsConditions() = default;
  virtual bool CanShowInterstitial(const std::string& placement) = 0;
  virtual bool CanShowDoubleInterstitial(const std::string& placement) = 0;
  virtual bool CanShowAdUnit(const std::string& adUnitId, const Tools::AdShowContext& context) = 0;
  virtual bool CanAutoloadAdUnit(const std::string&) { return true; }
  virtual void Configure() = 0;
};

// The game's handler and the plugins' handlers, asked in order; the first refusal answers.
class CompositeAdsConditions final : public IAdsConditions {
 public:
  void Add(std::shared_ptr<IAdsConditions> handler) { handlers_.push_back(std::move(handler)); }
  void Remove(const std::shared_ptr<IAdsConditions>& handler);
  bool CanShowInterstitial(const std::string& placement) override;
  bool CanShowDoubleInterstitial(const std::string& placement) override;
  bool CanShowAdUnit(const std::string& adUnitId, const Tools::AdShowContext& context) override;
  bool CanAutoloadAdUnit(const std::string& adUnitId) override;
  void Configure() override;

 private:
  std::vector<std::shared_ptr<IAdsConditions>> handlers_;
};

}  // namespace BW::Ads::Conditions
