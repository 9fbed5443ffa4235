/*
 * Pushes the current ball or paint look into scene parts. The base asks GetCategory which of two
 * signals to follow, connects, and runs the derived OnUpdateSkin, the same call a later signal
 * makes. The overrides fetch the look afresh from the skins object and change nothing when it is
 * null.
 */
#include "screen/ball/SkinSwitchers.h"

#include "engine/scene/Node.h"

namespace BW::Screen {

namespace {
template <class T>
engine::Ref<T> RefTo(T* component) {
  // Null stays an empty Ref, so a caller may leave out parts it lacks.
  return component ? component->template GetRef<T>() : engine::Ref<T>();
}
}  // namespace

void SkinSwitcherBase::OnEnable() {
  if (!skins_) return;
  auto& changed = GetCategory() == Category::Ball ? skins_->BallChanged : skins_->PaintChanged;
  changed_ = changed.Connect([this] { OnUpdateSkin(*skins_); });
  // Run directly, so the look is right without waiting for a change.
  OnUpdateSkin(*skins_);
}

BallSkinSwitcher::BallSkinSwitcher(IBallSkins* skins, Parts parts)
    : SkinSwitcherBase(skins),
      renderer_(RefTo(parts.renderer)),
      trail_(RefTo(parts.trail)),
      meshHolder_(parts.meshHolder ? parts.meshHolder->GetRef() : engine::Ref<engine::Node>()),
      effects_(RefTo(parts.effects)),
      defaultMesh_(std::move(parts.defaultMesh)) {}

void BallSkinSwitcher::OnUpdateSkin(const IBallSkins& skins) {
  const BallSkinLook* skin = skins.CurrentBall();
  if (!skin) return;
  // Parts are resolved on each update and skipped one by one, so a missing renderer does not stop
  // the trail or effects.
  if (auto* renderer = renderer_.Get()) {
    renderer->SetMaterial(skin->Material);
    renderer->SetMesh(skin->Mesh ? skin->Mesh : defaultMesh_);
  }
  if (auto* trail = trail_.Get()) trail->SetMaterial(skin->TrailMaterial);
  if (auto* holder = meshHolder_.Get()) {
    holder->SetRotation(skin->Rotation);
    holder->SetLocalPosition(skin->Offset);
  }
  if (auto* effects = effects_.Get()) effects->SetBounceConfig(skin->BounceConfig);
}

void PaintSkinSwitcher::OnUpdateSkin(const IBallSkins& skins) {
  const PaintSkinLook* skin = skins.CurrentPaint();
  if (skin && renderer_) renderer_->SetMaterial(skin->Material);
}

void BallShineColorThemeSwitcher::OnUpdateSkin(const IBallSkins& skins) {
  const PaintSkinLook* skin = skins.CurrentPaint();
  if (skin && material_) material_->color = skin->BallShineColor;
}

}  // namespace BW::Screen
