/*
 * Copies the current ball and paint skins into looks, at construction and again on each selection
 * change. The look is read before this class raises its own signal, so a listener finds the new
 * one in place. The pointers handed to the views stay the same; only what they point at is
 * replaced.
 */
#include "economy/skins/SkinLooks.h"

namespace BW::Economy {

SkinLooks::SkinLooks(std::shared_ptr<ISkinSelection> skins, MeshByName meshes)
    : skins_(std::move(skins)), meshes_(std::move(meshes)) {
  ReadBall();
  ReadPaint();
  connections_ += skins_->BallChanged.Connect([this] {
    ReadBall();
    BallChanged.Raise();
  });
  connections_ += skins_->PaintChanged.Connect([this] {
    ReadPaint();
    PaintChanged.Raise();
  });
}

void SkinLooks::ReadBall() {
  const BallSkin& skin = skins_->CurrentBall();
  // Cleared first, so a skin without a mesh or bounce settings does not keep those of the skin
  // before it.
  ball_ = {};
  ball_.Material = skin.Material;
  ball_.TrailMaterial = skin.TrailMaterial;
  if (!skin.Mesh.empty() && meshes_) ball_.Mesh = meshes_(skin.Mesh);
  ball_.Rotation = skin.Rotation;
  ball_.Offset = skin.Offset;
  if (skin.BounceConfig) {
    const BallBounceConfig& b = *skin.BounceConfig;
    ball_.BounceConfig = Screen::BallBounceConfig{b.Min, b.Max, b.MoveDurationMultiplier, b.Ease, b.FadeOutDuration, b.FadeOutEase};
  }
}

void SkinLooks::ReadPaint() {
  const PaintSkin& skin = skins_->CurrentPaint();
  paint_ = {skin.BallShineColor, skin.Material, skin.DustParticlesPrefab, skin.ExplosionParticlesPrefab};
}

}  // namespace BW::Economy
