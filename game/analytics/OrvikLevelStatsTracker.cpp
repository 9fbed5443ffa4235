/*
 * Adds four game values to the base level statistics and puts them into the tracked event. The
 * moves and the key flag are read from the save service at each use, while the label and mechanics
 * live in a copy loaded at construction and written back whole on every change.
 */
#include "analytics/OrvikLevelStatsTracker.h"

#include "core/ISaveService.h"

namespace BW::Analytics {

void to_json(nlohmann::json& json, const LevelStatsCustomParams& params) {
  // These names must match the ones from_json looks up, or the values would read back as empty.
  json = {{"LevelLabel", params.LevelLabel}, {"LevelMechanics", params.LevelMechanics}};
}

void from_json(const nlohmann::json& json, LevelStatsCustomParams& params) {
  // A stored record that lost a member reads that member as empty.
  if (!json.is_object()) throw nlohmann::json::type_error::create(302, "LEVEL_STATS_PARAMS is not an object", &json);
  // A member of another type also reads as empty, so a numeric label doesn't throw; only a record
  // that is not an object does.
  const auto text = [&json](const char* name) {
    const auto it = json.find(name);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  params.LevelLabel = text("LevelLabel");
  params.LevelMechanics = text("LevelMechanics");
}

OrvikLevelStatsTracker::OrvikLevelStatsTracker(std::shared_ptr<Core::ISaveService> saveService,
                                               std::shared_ptr<engine::IPreferences> preferences,
                                               engine::FrameLoop* loop, engine::AppLifecycle* lifecycle,
                                               std::int32_t autoSavePeriod)
    : LevelStatsTracker(std::move(preferences), loop, lifecycle, autoSavePeriod), saveService_(std::move(saveService)) {
  // Loaded up front so that setting one string later doesn't overwrite the other saved one with
  // empty text.
  customParams_ = saveService_->LoadJson<LevelStatsCustomParams>(ParamsKey);
}

std::int32_t OrvikLevelStatsTracker::Moves() const { return saveService_->LoadInt(MovesKey, 0); }
void OrvikLevelStatsTracker::SetMoves(std::int32_t moves) { saveService_->Save(MovesKey, moves); }
bool OrvikLevelStatsTracker::HasKey() const { return saveService_->LoadBool(HasKeyKey, false); }
void OrvikLevelStatsTracker::SetHasKey(bool hasKey) { saveService_->Save(HasKeyKey, hasKey); }

void OrvikLevelStatsTracker::SetLevelLabel(std::string label) {
  customParams_.LevelLabel = std::move(label);
  saveService_->SaveJson(ParamsKey, customParams_);
}

void OrvikLevelStatsTracker::SetLevelMechanics(std::string mechanics) {
  customParams_.LevelMechanics = std::move(mechanics);
  saveService_->SaveJson(ParamsKey, customParams_);
}

bool OrvikLevelStatsTracker::ConfigureEvent(TrackEventBuilder& builder) {
  // The base adds its own parameters first; its result is not used, and the event is reported as
  // configured either way.
  LevelStatsTracker::ConfigureEvent(builder);
  builder.Add("moves", Moves())
      .Add("has_key", HasKey() ? 1 : 0)
      .Add("level_label", customParams_.LevelLabel)
      .Add("level_mechanics", customParams_.LevelMechanics);
  return true;
}

}  // namespace BW::Analytics
