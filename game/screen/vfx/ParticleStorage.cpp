/*
 * Turns the particle settings JSON into rows and looks them up by effect id. Load reads the file
 * and hands the document to FromJson, which checks each entry, drops those whose id has no name
 * and builds the storage from the rest. Init must then run before GetCached or GetParticleData,
 * since both read the id map and not the rows. The map points into the row vector, so Init belongs
 * after the storage has reached its final place: a copy made later would still point at the rows
 * of its source.
 */
#include "screen/vfx/ParticleStorage.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "screen/SettingsFile.h"
#include "screen/theme/ThemeJson.h"
#include "utilities/EnumUtils.h"

namespace BW::Screen {
namespace {

// A missing or empty array gives the fallback without an error. [0.5, 2] is taken as it stands,
// while [2, 0.5] or three values is reported and gives the fallback too.
engine::FloatRange ReadRange(engine::JsonReader& reader, std::string_view field, engine::FloatRange fallback) {
  const std::vector<float> values = reader.FloatArrayOr(field);
  if (values.empty()) return fallback;
  if (values.size() == 2 && values[0] <= values[1]) return {values[0], values[1]};
  reader.Fail(field, "must be [min, max] with min <= max");
  return fallback;
}

// Each default is the value a fresh ParticleSettings already holds, so a row needs to list only
// what differs from the engine's defaults.
engine::ParticleSettings ReadSettings(engine::JsonReader& reader) {
  engine::ParticleSettings s;
  s.duration = reader.FloatOr("duration", s.duration);
  s.looping = reader.BoolOr("looping", s.looping);
  s.startDelay = reader.FloatOr("startDelay", s.startDelay);
  s.startLifetime = ReadRange(reader, "startLifetime", s.startLifetime);
  s.startSpeed = ReadRange(reader, "startSpeed", s.startSpeed);
  s.startSize = ReadRange(reader, "startSize", s.startSize);
  if (reader.Has("startColor")) s.startColor = ReadColor(reader, "startColor", s.startColor);
  s.gravityModifier = reader.FloatOr("gravityModifier", s.gravityModifier);
  s.rateOverTime = reader.FloatOr("rateOverTime", s.rateOverTime);
  for (engine::JsonReader& burst : reader.ObjectsOr("bursts")) {
    engine::ParticleBurst b;
    b.time = burst.FloatOr("time", b.time);
    b.count = burst.IntOr("count", b.count);
    b.cycleCount = burst.IntOr("cycleCount", b.cycleCount);
    b.repeatInterval = burst.FloatOr("repeatInterval", b.repeatInterval);
    s.bursts.push_back(b);
  }
  // Only "Sphere" assigns anything; "Cone", a missing shape and an unknown one (which is also
  // reported) leave the engine's default shape.
  const std::string shape = reader.StringOr("shape", "Cone");
  if (shape == "Sphere") s.shape = engine::ParticleShape::Sphere;
  else if (shape != "Cone") reader.Fail("shape", "must be Cone or Sphere, got \"" + shape + "\"");
  s.shapeRadius = reader.FloatOr("shapeRadius", s.shapeRadius);
  s.coneAngle = reader.FloatOr("coneAngle", s.coneAngle);
  s.maxParticles = reader.IntOr("maxParticles", s.maxParticles);
  s.fadeOut = reader.BoolOr("fadeOut", s.fadeOut);
  s.endSizeScale = reader.FloatOr("endSizeScale", s.endSizeScale);
  s.seed = static_cast<std::uint64_t>(reader.Int64Or("seed", 1));
  return s;
}

}  // namespace

ParticleStorage ParticleStorage::FromJson(const nlohmann::json& json, const std::string& source) {
  engine::JsonReader reader(json, source);
  std::vector<ParticleData> rows;
  for (engine::JsonReader& entry : reader.Objects("particleDatas")) {
    ParticleData row;
    // A missing Id reads as -1 and is rejected by the name check below, so one bad entry costs its
    // own row and not the others.
    const int id = entry.Int("Id", -1);
    row.Id = static_cast<ParticleIds>(id);
    if (Utilities::EnumName(row.Id).empty()) {
      entry.Fail("Id", "names no particle effect: " + std::to_string(id));
      continue;
    }
    row.IsCached = entry.BoolOr("IsCached", false);
    row.IsUi = entry.BoolOr("IsUi", false);
    // Unlike a bad id, an unknown feedback type keeps the row: the effect still plays, with None.
    const int feedback = entry.IntOr("FeedbackType", -1);
    row.Feedback = static_cast<FeedbackType>(feedback);
    if (Utilities::EnumName(row.Feedback).empty()) {
      entry.Fail("FeedbackType", "names no feedback type: " + std::to_string(feedback));
      row.Feedback = FeedbackType::None;
    }
    row.MaxPlaySeconds = entry.DoubleOr("MaxPlaySeconds", row.MaxPlaySeconds);
    engine::JsonReader particles = entry.Object("ParticleTemplate");
    row.ParticleTemplate = ReadSettings(particles);
    // Without this object the optional stays empty and the factory makes no attractor. A partial
    // one keeps the other defaults: {"speed": 6} still has a delay of 0.3 and an acceleration of
    // 12.
    if (auto attractor = entry.ObjectOr("ParticleAttractorTemplate")) {
      ParticleAttractorSettings a;
      a.delay = attractor->FloatOr("delay", a.delay);
      a.speed = attractor->FloatOr("speed", a.speed);
      a.acceleration = attractor->FloatOr("acceleration", a.acceleration);
      a.arrivalDistance = attractor->FloatOr("arrivalDistance", a.arrivalDistance);
      row.ParticleAttractorTemplate = a;
    }
    rows.push_back(std::move(row));
  }
  reader.LogErrors();
  return ParticleStorage(std::move(rows));
}

ParticleStorage ParticleStorage::Load(const std::filesystem::path& file) {
  nlohmann::json json;
  if (!ReadSettingsFile(file, json, "the game plays without particle effects")) return {};
  return FromJson(json, file.string());
}

// Clearing first lets Init run again on the same rows.
void ParticleStorage::Init() {
  byId_.clear();
  for (const ParticleData& row : rows_)
    if (!byId_.emplace(row.Id, &row).second)
      engine::LogError("particle storage: effect " + std::string(Utilities::EnumName(row.Id)) +
                       " is listed twice; the first row is kept");
}

// Walks the map, so the result is in id order, leaves out repeated rows and is empty before Init.
std::vector<const ParticleData*> ParticleStorage::GetCached() const {
  std::vector<const ParticleData*> cached;
  for (const auto& [id, row] : byId_)
    if (row->IsCached) cached.push_back(row);
  return cached;
}

const ParticleData& ParticleStorage::GetParticleData(ParticleIds id) const {
  auto it = byId_.find(id);
  if (it == byId_.end())
    throw std::invalid_argument("Particle effect " + std::string(Utilities::EnumName(id)) +
                                " has no template in the particle storage");
  return *it->second;
}

}  // namespace BW::Screen
