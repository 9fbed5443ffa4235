#pragma once
// Splits the interstitial units into early ones, used while the player is in the first levels, and
// late ones, used afterwards. The early levels form stages, each with its own price floor for the
// early units; every show of an early unit lowers that unit's floor by a multiplier, and the
// lowered multipliers are kept across runs under "early_inters_price_floor_state" until the plugin
// is disabled or the stage changes. Interstitials are also held back below an activation level.
// Muting lifts every show restriction and stops the early units' loading. The game registers none.
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/AdsConditions.h"
#include "ads/AdsPluginBase.h"
#include "engine/prefs/IPreferences.h"

namespace BW::Ads::EarlyInterstitials {

struct Stage {
  // Per impression, in US dollars.
  double PriceFloor = 0;
  // The first level past the stage.
  std::int32_t MaxLevel = 0;
};

struct EarlyInterstitialsConfig {
  std::vector<std::string> EarlyUnitIds;
  std::vector<std::string> LateUnitIds;
  std::vector<Stage> Stages;
  // Applied to an early unit's multiplier after each of its shows.
  double PriceFloorReductionMultiplier = 1;
  // The game progress from which interstitials may show.
  std::int32_t ActivationLevel = 0;

  void SortStages();
  // The first stage (once sorted) the level lies below; none in the late phase.
  const Stage* GetStage(std::int32_t level) const;
  bool IsEarlyLevel(std::int32_t level) const { return GetStage(level) != nullptr; }
  bool IsEarlyUnit(std::string_view id) const;
  bool IsLateUnit(std::string_view id) const;
};

class EarlyInterstitialsPlugin;

class EarlyInterstitialsConditions final : public Conditions::IAdsConditions {
 public:
  enum class UnitType : std::int32_t { Unmanaged = 0, Early = 1, Late = 2 };

  // The plugin owns these conditions and outlives them in the controller.
  explicit EarlyInterstitialsConditions(const EarlyInterstitialsPlugin& plugin) : plugin_(plugin) {}
  bool CanShowInterstitial(const std::string& placement) override;
  bool CanShowDoubleInterstitial(const std::string&) override { return true; }
  bool CanShowAdUnit(const std::string& adUnitId, const Tools::AdShowContext& context) override;
  bool CanAutoloadAdUnit(const std::string& adUnitId) override;
  void Configure() override {}
  // True when the early phase begins or ends between the two levels.
  bool ShouldSyncConditions(std::int32_t previousLevel, std::int32_t nextLevel) const;
  UnitType GetUnitType(std::string_view id) const;

 private:
  const EarlyInterstitialsPlugin& plugin_;
};

struct UnitState {
  std::optional<double> BasePriceFloor;
  double Multiplier = 1;
  // The base times the multiplier held to 0..1; none without a base.
  std::optional<double> PriceFloor() const;
  friend bool operator==(const UnitState&, const UnitState&) = default;
};

class IUnitStates {
 public:
  using Entry = std::pair<AdUnits::UnitPtr, UnitState>;
  virtual ~IUnitStates() = default;
  virtual void Set(const AdUnits::UnitPtr& unit, UnitState state) = 0;
  virtual std::optional<UnitState> TryGetValue(const Providers::IAdUnit& unit) const = 0;
  bool Contains(const Providers::IAdUnit& unit) const { return TryGetValue(unit).has_value(); }
  virtual void Clear() = 0;
  // In the order the units were first set.
  virtual const std::vector<Entry>& Entries() const = 0;
};

// The unit states, written to the preferences store after every change. Loading keeps only the
// entries of units the registry has; the base floors are not stored.
class EarlyIntersPriceFloorState final : public IUnitStates {
 public:
  static constexpr const char* kKey = "early_inters_price_floor_state";

  EarlyIntersPriceFloorState(const AdUnits& adUnits, engine::IPreferences& preferences);
  void Set(const AdUnits::UnitPtr& unit, UnitState state) override;
  std::optional<UnitState> TryGetValue(const Providers::IAdUnit& unit) const override;
  void Clear() override;
  const std::vector<Entry>& Entries() const override { return entries_; }

 private:
  void Load(const AdUnits& adUnits);
  void Save();

  engine::IPreferences& preferences_;
  std::vector<Entry> entries_;
};

class EarlyInterstitialsPriceFloorController {
 public:
  EarlyInterstitialsPriceFloorController(const EarlyInterstitialsPlugin& plugin, IUnitStates& states)
      : plugin_(plugin), states_(states) {}

  // Every early unit gets a state, and the current stage's floor.
  void Enable();
  void OnConfigUpdated();
  void OnLevelComplete(std::int32_t previousLevel, std::int32_t nextLevel);
  void OnStageChanged(const Stage* stage);
  void OnAdShown(const Providers::IAdUnit& unit);
  void UpdatePriceFloor(std::optional<double> priceFloor, bool resetDiscount);
  void RemovePriceFloor();

 private:
  std::optional<double> CurrentStageFloor() const;

  const EarlyInterstitialsPlugin& plugin_;
  IUnitStates& states_;
};

class EarlyInterstitialsPlugin : public AdsPluginBase {
 public:
  // The multipliers saved by earlier runs are read from `preferences` for the units the
  // controller has by now.
  EarlyInterstitialsPlugin(IAdsController& adsController, EarlyInterstitialsConfig config,
                           engine::IPreferences& preferences);

  const EarlyInterstitialsConfig& Config() const { return config_; }
  void UpdateConfig(EarlyInterstitialsConfig config);
  void RestartLoadingEarlyUnits();
  // The completed levels.
  std::int32_t CurrentLevel() const { return SessionValues().GameProgress(); }
  using AdsPluginBase::Units;
  const IUnitStates& States() const { return states_; }

  void OnGameProgressChanged(std::int32_t oldProgress, std::int32_t newProgress) override;
  void OnAdShown(Providers::IAdUnit& unit, const std::string& placement, const AdCallbackResult& result) override;

 protected:
  void OnEnabled() override { priceFloorController_.Enable(); }
  void OnDisabled() override { priceFloorController_.RemovePriceFloor(); }
  void OnMuteChanged() override;
  const char* PluginName() const override { return "EarlyInterstitialsPlugin"; }

 private:
  EarlyInterstitialsConfig config_;
  std::shared_ptr<EarlyInterstitialsConditions> conditions_;
  EarlyIntersPriceFloorState states_;
  EarlyInterstitialsPriceFloorController priceFloorController_;
};

}  // namespace BW::Ads::EarlyInterstitials
