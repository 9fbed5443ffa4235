/*
 * Turns three signals of the ball model into tweens and particles. Enabling takes the squash
 * node's rest scale first, because each slide's target is a multiple of it. A slide's start begins
 * dust and stretch, its finish ends the dust and sets off the impact, and a translation touches
 * only the portal node. Handlers check each node before use, so a missing part drops just its own
 * effect.
 */
#include "screen/ball/BallEffects.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"

namespace BW::Screen {

namespace {
engine::Ref<engine::Node> RefOf(engine::Node* node) { return node ? node->GetRef() : engine::Ref<engine::Node>(); }
}  // namespace

// The model and the skins are kept as plain pointers, so both must outlive their use here.
BallEffects::BallEffects(Gameplay::BallModel& model, Parts parts, std::shared_ptr<ServiceMenu::DebugOptions> options,
                         const IBallSkins* skins)
    : model_(&model),
      scale_(RefOf(parts.scale)),
      shine_(RefOf(parts.shine)),
      portalScale_(RefOf(parts.portalScale)),
      options_(options ? std::move(options) : ServiceMenu::DebugOptions::Current()),
      skins_(skins) {}

void BallEffects::OnEnable() {
  if (engine::Node* scale = scale_.Get()) baseScale_ = scale->LocalScale();
  // Hidden until the first impact flares it.
  if (engine::Node* shine = shine_.Get()) shine->SetLocalScale(glm::vec3(0));
  connections_ += model_->MoveTweenStarted.Connect(
      [this](Gameplay::GridVector from, Gameplay::GridVector to, float duration) { OnSlideStarted(from, to, duration); });
  connections_ += model_->MoveTweenFinished.Connect([this] { OnSlideFinished(); });
  connections_ += model_->Translated.Connect([this] { OnTranslated(); });
}

void BallEffects::OnDisable() {
  // Without this, enabling again would connect each handler a second time.
  connections_.Clear();
  StopDust();
}

void BallEffects::OnSlideStarted(Gameplay::GridVector from, Gameplay::GridVector to, float duration) {
  // Ends a loop left from an earlier slide, so two never drop dust together.
  StopDust();
  if (skins_ && skins_->CurrentPaint()) {
    SpawnAtBall(skins_->CurrentPaint()->DustParticlesPrefab);
    // One endless loop rather than a fresh call per puff, so the puffs keep their interval
    // whatever the frame rate.
    if (dustInterval > 0)
      dust_ = engine::VirtualFloat(0, 1, dustInterval, [](const float&) {})
                  .SetLoops(-1)
                  .OnStepComplete([this] {
                    // The paint can change while the loop runs, so it is looked up again for each
                    // puff.
                    if (skins_->CurrentPaint()) SpawnAtBall(skins_->CurrentPaint()->DustParticlesPrefab);
                  })
                  .SetLink(GetNode());
  }
  engine::Node* scale = scale_.Get();
  if (!scale) return;
  const BallBounceConfig& config = BounceConfig();
  // Stretched along the motion, thinned across it; no slide at all counts as vertical.
  const glm::vec3 target = from.x == to.x ? glm::vec3(config.Min * baseScale_.x, baseScale_.y, config.Max * baseScale_.z)
                                          : glm::vec3(config.Max * baseScale_.x, baseScale_.y, config.Min * baseScale_.z);
  // The last slide's sequence may still be easing back, and two sequences would fight over the
  // same scale.
  scaleTween_.Kill();
  scaleTween_ = engine::CreateSequence()
                    .Append(engine::DoScale(*scale, target, config.MoveDurationMultiplier * duration).SetEase(config.Ease))
                    .Append(engine::DoScale(*scale, baseScale_, config.FadeOutDuration).SetEase(config.FadeOutEase))
                    .SetLink(GetNode());
}

void BallEffects::OnSlideFinished() {
  StopDust();
  if (skins_ && skins_->CurrentPaint()) SpawnAtBall(skins_->CurrentPaint()->ExplosionParticlesPrefab);
  engine::Node* shine = shine_.Get();
  // The option is read at each impact, so a change shows at the next one; the explosion above does
  // not depend on it.
  if (!shine || !options_->BallShine()) return;
  shineTween_.Kill();
  shineTween_ = engine::CreateSequence()
                    .Append(engine::DoScale(*shine, shineSize, shineInDuration).SetEase(shineInEase))
                    .Append(engine::DoScale(*shine, 0.0f, shineOutDuration).SetEase(shineOutEase))
                    .SetLink(GetNode());
}

void BallEffects::OnTranslated() {
  engine::Node* pop = portalScale_.Get();
  if (!pop) return;
  // No handle is kept for the pop, so a running one is found through its node and killed before
  // the scale is reset.
  engine::DoKill(*pop);
  pop->SetLocalScale(glm::vec3(0));
  engine::DoScale(*pop, 1.0f, portalScaleDuration).SetEase(portalScaleEase).SetLink(GetNode());
}

void BallEffects::StopDust() {
  dust_.Kill();
  dust_ = {};
}

void BallEffects::SpawnAtBall(const std::string& templatePath) {
  if (templatePath.empty()) return;
  engine::Node* spawned = GetScene().Instantiate(templatePath, nullptr);
  // Added to the template's own position, not put in its place, to keep its offset: a template at
  // (0, 0.3, 0) with the ball at (4, 0, 2) lands at (4, 0.3, 2).
  if (spawned) spawned->SetPosition(spawned->Position() + GetNode().Position());
}

}  // namespace BW::Screen
