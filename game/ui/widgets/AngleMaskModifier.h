#pragma once
// Draws its graphic only along an arc: the arc's head sits at Factor degrees and it trails Angle
// degrees behind, fading towards its tail. The shine sweeps a glint with it. Factor is measured
// so that 60 - 360 x f is the edge of a radial fill of amount f.

#include <memory>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/ui/MaterialModifier.h"

namespace BW::Ui {

class AngleMaskModifier final : public engine::Component, public engine::IMaterialModifier {
 public:
  static constexpr const char* kShaderName = "UI/AngleMask";

  float Factor() const { return factor_; }
  void SetFactor(float factor) { factor_ = factor; }
  float Angle() const { return angle_; }
  void SetAngle(float angle) { angle_ = angle; }

  std::shared_ptr<engine::Material> GetModifiedMaterial(std::shared_ptr<engine::Material> base) override;
  // The material drawn with; none before it was created or after destruction.
  const std::shared_ptr<engine::Material>& MaterialInstance() const { return material_; }

 protected:
  void Awake() override { EnsureMaterial(); }
  // After the frame's tweens moved the head, so the frame draws where it is now.
  void LateUpdate(const engine::FrameTime& time) override;
  void OnDestroy() override;

 private:
  void EnsureMaterial();

  float factor_ = 0;
  float angle_ = 60;
  std::shared_ptr<engine::Material> material_;
  bool created_ = false;
};

}  // namespace BW::Ui
