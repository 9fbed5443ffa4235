#pragma once
// The game's level statistics: the package's time and hints, plus the moves, whether the level
// started with a key, its label and its mechanics, kept through the save service as they change.

#include <memory>
#include <string>

#include "analytics/LevelStatsTracker.h"

namespace BW::Core {
class ISaveService;
}

namespace BW::Analytics {

struct LevelStatsCustomParams {
  std::string LevelLabel;
  std::string LevelMechanics;
};

class OrvikLevelStatsTracker final : public LevelStatsTracker {
 public:
  static constexpr const char* MovesKey = "LEVEL_STATS_MOVES";
  static constexpr const char* HasKeyKey = "LEVEL_STATS_HAS_KEY";
  static constexpr const char* ParamsKey = "LEVEL_STATS_PARAMS";

  OrvikLevelStatsTracker(std::shared_ptr<Core::ISaveService> saveService,
                         std::shared_ptr<engine::IPreferences> preferences, engine::FrameLoop* loop,
                         engine::AppLifecycle* lifecycle, std::int32_t autoSavePeriod = 1);

  std::int32_t Moves() const;
  void SetMoves(std::int32_t moves);
  bool HasKey() const;
  void SetHasKey(bool hasKey);
  void SetLevelLabel(std::string label);
  void SetLevelMechanics(std::string mechanics);
  const LevelStatsCustomParams& CustomParams() const { return customParams_; }

 protected:
  bool ConfigureEvent(TrackEventBuilder& builder) override;

 private:
  std::shared_ptr<Core::ISaveService> saveService_;
  LevelStatsCustomParams customParams_;
};

}  // namespace BW::Analytics
