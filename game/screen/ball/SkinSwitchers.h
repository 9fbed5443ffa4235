#pragma once
// Views that dress the ball and the paint in the player's current skins: each applies its skin when
// it is enabled and again whenever the choice changes, and stops listening when disabled. With no
// skin chosen they leave what the template has.

#include <memory>

#include "engine/core/Signal.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "screen/ball/BallEffects.h"
#include "screen/ball/BallSkins.h"
#include "screen/ball/BallTrail.h"

namespace BW::Screen {

class SkinSwitcherBase : public engine::Component {
 public:
  explicit SkinSwitcherBase(IBallSkins* skins) : skins_(skins) {}

 protected:
  enum class Category { Ball, Paint };
  virtual Category GetCategory() const = 0;
  virtual void OnUpdateSkin(const IBallSkins& skins) = 0;

  void OnEnable() override;
  void OnDisable() override { changed_.Disconnect(); }

 private:
  IBallSkins* skins_;
  engine::ScopedConnection changed_;
};

// The ball's material, trail material, mesh (the ball's own when the skin has none), the mesh's
// turn and offset, and its squash.
class BallSkinSwitcher : public SkinSwitcherBase {
 public:
  struct Parts {
    engine::MeshRenderer* renderer = nullptr;
    BallTrail* trail = nullptr;
    engine::Node* meshHolder = nullptr;
    BallEffects* effects = nullptr;
    std::shared_ptr<engine::Mesh> defaultMesh;
  };
  BallSkinSwitcher(IBallSkins* skins, Parts parts);

 protected:
  Category GetCategory() const override { return Category::Ball; }
  void OnUpdateSkin(const IBallSkins& skins) override;

 private:
  engine::Ref<engine::MeshRenderer> renderer_;
  engine::Ref<BallTrail> trail_;
  engine::Ref<engine::Node> meshHolder_;
  engine::Ref<BallEffects> effects_;
  std::shared_ptr<engine::Mesh> defaultMesh_;
};

// A renderer showing the paint skin's material.
class PaintSkinSwitcher : public SkinSwitcherBase {
 public:
  PaintSkinSwitcher(IBallSkins* skins, engine::MeshRenderer& renderer)
      : SkinSwitcherBase(skins), renderer_(renderer.GetRef<engine::MeshRenderer>()) {}

 protected:
  Category GetCategory() const override { return Category::Paint; }
  void OnUpdateSkin(const IBallSkins& skins) override;

 private:
  engine::Ref<engine::MeshRenderer> renderer_;
};

// The shine's colour from the paint skin; the material is shared by every ball's shine.
class BallShineColorThemeSwitcher : public SkinSwitcherBase {
 public:
  BallShineColorThemeSwitcher(IBallSkins* skins, std::shared_ptr<engine::Material> material)
      : SkinSwitcherBase(skins), material_(std::move(material)) {}

 protected:
  Category GetCategory() const override { return Category::Paint; }
  void OnUpdateSkin(const IBallSkins& skins) override;

 private:
  std::shared_ptr<engine::Material> material_;
};

}  // namespace BW::Screen
