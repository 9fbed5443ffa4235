#pragma once
// Builds the field of one level on the game scene: the game screen asks it for each level it puts
// on screen. Balls added later follow the model inside the level objects.

#include <memory>

#include "screen/field/LevelSpawner.h"

namespace BW::Screen {

class ILevelSpawner {
 public:
  virtual ~ILevelSpawner() = default;
  // The model and the driver must outlive the result.
  virtual std::unique_ptr<LevelObjects> SpawnLevelObjects(Gameplay::GameModel& model, const Gameplay::SlideDriver& driver,
                                                          GameFieldStyle style) = 0;
};

// The game scene's spawner: the level objects on its scene, with the scene's tile views, ball looks,
// solver markers and materials.
class SceneLevelSpawner final : public ILevelSpawner {
 public:
  // The scene must outlive the spawner.
  SceneLevelSpawner(engine::Scene& scene, LevelSpawnerServices services) : scene_(scene), services_(std::move(services)) {}
  std::unique_ptr<LevelObjects> SpawnLevelObjects(Gameplay::GameModel& model, const Gameplay::SlideDriver& driver,
                                                  GameFieldStyle style) override {
    return std::make_unique<LevelObjects>(scene_, model, driver, std::move(style), services_);
  }

 private:
  engine::Scene& scene_;
  LevelSpawnerServices services_;
};

}  // namespace BW::Screen
