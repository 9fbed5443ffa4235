/*
 * Opens a level for play. The player's progress index goes through the levels loop, which answers
 * with the entry to load and its effect; the loader builds the model, and PlaceKey then works on
 * the finished model's cells. The last model is kept because a debug level has no init data of its
 * own and borrows that of the model opened before it.
 */
#include "gameplay/LevelDataAdapter.h"

#include <stdexcept>

#include "engine/random/EngineRandom.h"
#include "utilities/collections/ListExtensions.h"

namespace BW::Gameplay {

LevelDataAdapter::LevelDataAdapter(std::shared_ptr<ILoadLevelService> loadLevelService,
                                   std::shared_ptr<IUserProgressService> progress, std::shared_ptr<LoopLevelsService> loop,
                                   std::shared_ptr<Economy::IKeyAvailabilityService> keyAvailability,
                                   GameModelServices services)
    : loadLevelService_(std::move(loadLevelService)),
      progress_(std::move(progress)),
      loop_(std::move(loop)),
      keyAvailability_(std::move(keyAvailability)),
      services_(std::move(services)) {
  if (!services_.random) services_.random = std::make_shared<engine::EngineRandom>(engine::EngineRandom::FromEntropy());
}

std::shared_ptr<IGameModel> LevelDataAdapter::Open(LevelCategory category) {
  const int index = progress_->GetCurrentProgressData(category);
  const LevelConfiguration configuration = loop_->Loop(category, index);
  auto model = loadLevelService_->LoadLevel(category, index, configuration);
  // A failed load leaves last_ as it was, so LastLoadedGameModel still answers with the previous
  // model.
  if (!model) return nullptr;
  last_ = model;
  PlaceKey(*model);
  return model;
}

std::shared_ptr<IGameModel> LevelDataAdapter::Debug_Open(Gameplay::Level level) {
  if (!last_) throw std::logic_error("Debug_Open needs a level opened before");
  auto model = std::make_shared<GameModel>(std::move(level), last_->InitData(), services_);
  PlaceKey(*model);
  last_ = model;
  return model;
}

void LevelDataAdapter::PlaceKey(IGameModel& model) {
  // No key service means no keys; the service is asked with the level number, 1 for index 0.
  if (!keyAvailability_ || !keyAvailability_->CanCreate(model.LevelNumber())) return;
  const FieldGrid& cells = model.State().Cells();
  std::vector<GridVector> empty;
  for (std::size_t i = 0; i < cells.CellCount(); ++i) {
    if (cells.Cells()[i] == FieldCell::Empty) empty.push_back(cells.CellAt(i));
  }
  // A level with nothing left to paint has no cell to hide a key on.
  if (empty.empty()) return;
  // With four Empty cells, a draw of 2 takes the third in row order.
  model.InitKey(Utilities::GetRandomItem(empty, *services_.random));
}

}  // namespace BW::Gameplay
