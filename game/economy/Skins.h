#pragma once
// The skin records: what a ball, paint or field skin looks and sounds like, read from
// assets/settings/skins.json. Lists are in shop order; the first skin of each kind is the default.
// Records name meshes, particle templates, sprites and hit-sound clips by the names the game's
// builders and the sound library know them by.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "economy/SkinCategoryId.h"
#include "engine/render/Material.h"
#include "engine/tween/Ease.h"
#include "screen/theme/ColorScheme.h"

namespace BW::Economy {

// How the ball squashes on impact; the ball's own default stands for a skin without one.
struct BallBounceConfig {
  float Min = 0.515f;
  float Max = 3.0f;
  float MoveDurationMultiplier = 1.0f;
  engine::Ease Ease = engine::Ease::InOutQuart;
  float FadeOutDuration = 0.4f;
  engine::Ease FadeOutEase = engine::Ease::OutExpo;
};

// A hit sound by the sound library's clip name.
struct HitSoundRef {
  std::string Clip;
  float Volume = 1;
};

struct SkinBase {
  std::string Preview;  // sprite name shown in the shop
  std::string WalletKey;
};

struct BallSkin : SkinBase {
  static constexpr SkinCategoryId CategoryId = SkinCategoryId::Ball;
  std::shared_ptr<engine::Material> Material;
  std::shared_ptr<engine::Material> TrailMaterial;
  std::string Mesh;  // empty: the ball's default sphere
  glm::quat Rotation{1, 0, 0, 0};
  glm::vec3 Offset{0, 0, 0};
  std::optional<BallBounceConfig> BounceConfig;
  std::vector<HitSoundRef> HitSounds;
  std::string Avatar;
};

struct PaintSkin : SkinBase {
  static constexpr SkinCategoryId CategoryId = SkinCategoryId::Paint;
  glm::vec4 BallShineColor{1, 1, 1, 1};
  std::shared_ptr<engine::Material> Material;
  std::string DustParticlesPrefab;
  std::string ExplosionParticlesPrefab;
};

struct FieldSkin : SkinBase {
  static constexpr SkinCategoryId CategoryId = SkinCategoryId::Field;
  Screen::ColorScheme ColorScheme = Screen::ColorScheme::Light;
};

struct SkinsSettings {
  std::vector<BallSkin> Ball;
  std::vector<PaintSkin> Paint;
  std::vector<FieldSkin> Field;

  // {"Ball": [...], "Paint": [...], "Field": [...]}. Every problem is logged naming the source and the
  // field; a skin without a wallet key, or repeating one, is left out. A kind left with no skin gets
  // one plain skin so the game always has a default to show, and that is logged too.
  static SkinsSettings FromJson(const nlohmann::json& json, const std::string& source);
  static SkinsSettings Load(const std::filesystem::path& file);
};

}  // namespace BW::Economy
