#pragma once
// The ball as the field shows it: one per ball of the model, built under the field's root.
//
//   Ball        BallMovement, BallEffects, BallSounds, BallTrail, BallSkinSwitcher
//     Portal    pops out of a portal
//       Squash  squashes and stretches
//         Mesh  the skin's mesh (turned and offset by the skin)
//     Shine     flares where a slide ends
//     Trail     the template ribbon; its drawing copies sit next to it

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Scene.h"
#include "gameplay/BallModel.h"
#include "gameplay/SlideDriver.h"
#include "screen/ball/BallEffects.h"
#include "screen/ball/BallMovement.h"
#include "screen/ball/BallSkins.h"
#include "screen/ball/BallSounds.h"
#include "screen/ball/BallTrail.h"
#include "screen/ball/SkinSwitchers.h"
#include "screen/feedback/IFeedbackService.h"
#include "servicemenu/DebugOptions.h"

namespace BW::Screen {

struct BallViewServices {
  std::shared_ptr<ServiceMenu::DebugOptions> options;  // null: DebugOptions::Current()
  IBallSkins* skins = nullptr;                         // null: the defaults below, no dust
  std::shared_ptr<IFeedbackService> feedback;          // null: silent
  std::shared_ptr<engine::Mesh> mesh;                  // the ball's own mesh
  std::shared_ptr<engine::Material> material;
  std::shared_ptr<engine::Mesh> shineMesh;
  std::shared_ptr<engine::Material> shineMaterial;     // shared by every ball's shine
};

struct BallView {
  engine::Node* root = nullptr;
  BallMovement* movement = nullptr;
  BallEffects* effects = nullptr;
  BallTrail* trail = nullptr;
  engine::MeshRenderer* renderer = nullptr;
  engine::Node* squash = nullptr;
  engine::Node* shine = nullptr;
  engine::Node* portal = nullptr;
};

// Builds a ball view under `parent` (the field's root) for `ball`, driven by `driver`.
BallView SpawnBallView(engine::Scene& scene, engine::Node* parent, Gameplay::BallModel& ball,
                       const Gameplay::SlideDriver& driver, const BallViewServices& services);

}  // namespace BW::Screen
