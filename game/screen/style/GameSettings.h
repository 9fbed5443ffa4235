#pragma once
// The tuning values of the Gameplay scene and the settings files it refers to, read from
// assets/settings/game_settings.json. Where the file is silent the code defaults below stand. Read
// only while the game runs, except the camera bump configuration, which the service menu edits in
// place.

#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include "screen/style/GameStyleModel.h"

namespace BW::Screen {

// The camera's spring on a ball's impact.
struct CameraBumpConfiguration {
  float Multiplier = 0;
  float BumpStrength = 20;
  float ElasticStrength = 0;
  float DampingStrength = 10;
  float OffsetLimit = 1;
};

// The slide from one level's field to the next.
struct LevelChangeTransitionConfiguration {
  float TransitionDuration = 1;
  float TransitionDelay = 0.2f;
  float FeedbackDelay = 0.8f;
};

struct RateUsConfig {
  int StarsForShowSad = 3;
  std::vector<int> ShowRateUsLevels{16, 31};
};

struct SafeOpenWeights {
  std::vector<float> First3;
  std::vector<float> Random;
  std::vector<float> Last;
};

struct GameSettings {
  float openUiDefaultTime = 0.25f;
  float DelayBeforeShowingFinishScreen = 0.7f;
  GameStyleModel::InitSettings DefaultGameStyleSettings;
  glm::vec2 ExtraBackgroundSize{50, 50};
  CameraBumpConfiguration CameraBumpConfig;
  LevelChangeTransitionConfiguration LevelChangeTransitionConfig;
  // Settings files and templates by path under assets/ (empty: none).
  std::string LevelsConfigList;
  std::string OffersVariants;
  int ShopAdCoinsAmount = 50;
  int ContentBarLevelStep = 5;
  std::string ContentBarTemplate;
  RateUsConfig RateUs;
  std::string SafeAwards;
  Screen::SafeOpenWeights SafeOpenWeights;
  std::string AwardViewSettings;

  float OpenUiDefaultTime() const { return openUiDefaultTime; }

  // Every member is optional; one of the wrong kind or out of range is logged naming the source and
  // the member, and keeps its code default.
  static GameSettings FromJson(const nlohmann::json& json, const std::string& source);
  // A missing or broken file is logged with its path and gives the code defaults.
  static GameSettings Load(const std::filesystem::path& file);
};

}  // namespace BW::Screen
