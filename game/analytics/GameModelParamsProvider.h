#pragma once
// Event parameters of the game's objects: the level of a game model and the current safe.

#include <string>

#include "analytics/AnalyticEvent.h"
#include "economy/SafeState.h"
#include "gameplay/IGameModel.h"

namespace BW::Analytics {

class GameModelParamsProvider {
 public:
  explicit GameModelParamsProvider(const Gameplay::IGameModel& model) : model_(&model) {}

  // The level's id, or empty when it has none.
  std::string LevelIdValue() const { return model_->LevelId(); }
  bool HasLevelId() const { return !model_->LevelId().empty(); }
  std::string PositionValue() const { return std::to_string(model_->LevelNumber()); }
  std::string LevelPlacementValue() const;
  std::string LevelStateValue() const;
  std::int32_t MovesValue() const { return model_->State().MovesDone(); }
  std::int32_t HasKeyValue() const { return model_->HasInitialKey() ? 1 : 0; }
  std::string LevelLabelValue() const;
  // The special tiles the level has, in the order velcro, corner, button, portal, x3.
  std::string GetMechanicsString() const;

  AnalyticParameter LevelId() const { return {"level_id", LevelIdValue()}; }
  AnalyticParameter Position() const { return {"position", PositionValue()}; }
  AnalyticParameter Placement() const { return {"placement", LevelPlacementValue()}; }
  AnalyticParameter Mode() const { return {"mode", LevelPlacementValue()}; }
  AnalyticParameter Moves() const { return {"moves", MovesValue()}; }
  AnalyticParameter HasKey() const { return {"has_key", HasKeyValue()}; }
  AnalyticParameter LevelLabel() const { return {"level_label", LevelLabelValue()}; }
  AnalyticParameter LevelMechanics() const { return {"level_mechanics", GetMechanicsString()}; }

 private:
  const Gameplay::IGameModel* model_;
};

class SafeParamsProvider {
 public:
  explicit SafeParamsProvider(const Economy::SafeState& state) : state_(&state) {}

  // "<wallet key>_<amount>" per place, joined by ",".
  AnalyticParameter PrizeNameList() const;
  // 1 per place ready to collect, else 0, joined by ",".
  AnalyticParameter PrizeRewardedList() const;
  AnalyticParameter BoxesOpen() const {
    return {"boxes_open", static_cast<std::int32_t>(state_->OpenedCells.size())};
  }

 private:
  const Economy::SafeState* state_;
};

}  // namespace BW::Analytics
