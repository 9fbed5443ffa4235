#pragma once
// The particle effects by id, read from assets/settings/particle_storage.json: each row carries the
// effect's particle settings (the template every instance is made from), whether it is pooled, the
// feedback it raises when played, an optional attractor that pulls its particles to a UI target, and
// the longest a play may be waited for.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/ParticleSystem.h"
#include "screen/feedback/FeedbackType.h"
#include "screen/vfx/ParticleIds.h"

namespace BW::Screen {

struct ParticleAttractorSettings {
  float delay = 0.3f;
  float speed = 4;
  float acceleration = 12;
  float arrivalDistance = 0.05f;
};

struct ParticleData {
  ParticleIds Id = ParticleIds::FinishScreen;
  bool IsCached = false;
  engine::ParticleSettings ParticleTemplate;
  FeedbackType Feedback = FeedbackType::None;
  std::optional<ParticleAttractorSettings> ParticleAttractorTemplate;
  bool IsUi = false;
  // A play that is still alive after this long is put away anyway, so no flow waits forever.
  double MaxPlaySeconds = 10;
};

class ParticleStorage {
 public:
  ParticleStorage() = default;
  explicit ParticleStorage(std::vector<ParticleData> rows) : rows_(std::move(rows)) {}

  static ParticleStorage FromJson(const nlohmann::json& json, const std::string& source);
  static ParticleStorage Load(const std::filesystem::path& file);

  // Builds the id map; an id listed twice is logged and its first row kept.
  void Init();
  std::vector<const ParticleData*> GetCached() const;
  // std::invalid_argument naming the id when it has no row.
  const ParticleData& GetParticleData(ParticleIds id) const;
  const std::vector<ParticleData>& Rows() const { return rows_; }

 private:
  std::vector<ParticleData> rows_;
  std::map<ParticleIds, const ParticleData*> byId_;
};

}  // namespace BW::Screen
