/*
 * Assembles one ball's nodes and components in the scene and hands back plain pointers to them.
 * The scene owns what they point at, so a BallView must not be used after its root is destroyed.
 */
#include "screen/ball/BallView.h"

namespace BW::Screen {

BallView SpawnBallView(engine::Scene& scene, engine::Node* parent, Gameplay::BallModel& ball,
                       const Gameplay::SlideDriver& driver, const BallViewServices& services) {
  BallView view;
  view.root = &scene.CreateNode("Ball", parent);
  // Placed first, so everything sampling the ball later in the frame (the trail) sees it moved.
  view.movement = &view.root->AddComponent<BallMovement>(ball, driver);
  view.portal = &scene.CreateNode("Portal", view.root);
  // The portal pop and the squash both scale, so each has its own node and the two multiply
  // instead of overwriting each other.
  view.squash = &scene.CreateNode("Squash", view.portal);
  engine::Node& mesh = scene.CreateNode("Mesh", view.squash);
  view.renderer = &mesh.AddComponent<engine::MeshRenderer>(services.mesh, services.material);
  view.shine = &scene.CreateNode("Shine", view.root);
  view.shine->AddComponent<engine::MeshRenderer>(services.shineMesh, services.shineMaterial);
  engine::Node& trail = scene.CreateNode("Trail", view.root);
  auto& source = trail.AddComponent<engine::TrailRenderer>();
  source.SetEmitting(false);

  view.effects = &view.root->AddComponent<BallEffects>(
      ball, BallEffects::Parts{view.squash, view.shine, view.portal}, services.options, services.skins);
  view.root->AddComponent<BallSounds>(ball, services.feedback);
  view.trail = &view.root->AddComponent<BallTrail>(*view.movement, source);
  // Built after the trail and the effects because it takes pointers to both.
  view.root->AddComponent<BallSkinSwitcher>(
      services.skins, BallSkinSwitcher::Parts{view.renderer, view.trail, &mesh, view.effects, services.mesh});
  if (services.shineMaterial)
    view.shine->AddComponent<BallShineColorThemeSwitcher>(services.skins, services.shineMaterial);
  return view;
}

}  // namespace BW::Screen
