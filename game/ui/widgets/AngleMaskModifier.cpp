/*
 * Gives each component a material of its own, built on waking or on the first request, whichever
 * comes first. The setters only store numbers; LateUpdate copies them into the material.
 */
#include "ui/widgets/AngleMaskModifier.h"

namespace BW::Ui {

void AngleMaskModifier::EnsureMaterial() {
  if (created_) return;
  material_ = std::make_shared<engine::Material>();
  material_->name = "AngleMask";
  material_->shader = engine::ShaderKind::Unlit;
  material_->shaderName = kShaderName;
  material_->blend = engine::BlendMode::Alpha;
  material_->SetFloat("_HeadPosition", factor_);
  material_->SetFloat("_Length", angle_);
  created_ = true;
}

// The incoming base material is ignored, so none of its settings carry over.
std::shared_ptr<engine::Material> AngleMaskModifier::GetModifiedMaterial(std::shared_ptr<engine::Material>) {
  EnsureMaterial();
  return material_;
}

void AngleMaskModifier::LateUpdate(const engine::FrameTime&) {
  if (!created_) return;
  material_->SetFloat("_HeadPosition", factor_);
  material_->SetFloat("_Length", angle_);
}

void AngleMaskModifier::OnDestroy() {
  material_.reset();
  created_ = false;
}

}  // namespace BW::Ui
