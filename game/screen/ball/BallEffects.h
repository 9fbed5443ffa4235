#pragma once
// The ball's squash and stretch, dust, impact and shine, and its pop out of a portal.
//
// A slide stretches the squash node along the motion (Max) and thins it across (Min) over the
// slide's time, then eases back to its rest scale; dust from the paint skin falls every
// dustInterval seconds while it runs (the first at once). Where the slide ends the paint skin's
// explosion plays and, while the debug option BallShine is on, the shine node flares to shineSize
// and fades to nothing. A portal jump pops the portal node from 0 back to full size.
// Every tween and routine is tied to the ball's node and dies with it.

#include <memory>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "gameplay/BallModel.h"
#include "screen/ball/BallSkins.h"
#include "servicemenu/DebugOptions.h"

namespace BW::Screen {

class BallEffects : public engine::Component {
 public:
  struct Parts {
    engine::Node* scale = nullptr;        // the squash node
    engine::Node* shine = nullptr;
    engine::Node* portalScale = nullptr;
  };
  // options null: DebugOptions::Current(); skins null: no dust or explosion.
  BallEffects(Gameplay::BallModel& model, Parts parts, std::shared_ptr<ServiceMenu::DebugOptions> options,
              const IBallSkins* skins);

  BallBounceConfig defaultBounceConfig;
  double dustInterval = 0.1;
  float shineSize = 10;
  double shineInDuration = 0.2;
  double shineOutDuration = 2.0;
  engine::Ease shineInEase = engine::Ease::OutQuad;
  engine::Ease shineOutEase = engine::Ease::InQuad;
  double portalScaleDuration = 0.16;
  engine::Ease portalScaleEase = engine::Ease::OutQuad;

  // The skin's squash; none falls back to defaultBounceConfig.
  const BallBounceConfig& BounceConfig() const { return bounce_ ? *bounce_ : defaultBounceConfig; }
  void SetBounceConfig(std::optional<BallBounceConfig> config) { bounce_ = std::move(config); }

  // The squash node's scale at rest, taken when the effects were enabled.
  glm::vec3 BaseScale() const { return baseScale_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnSlideStarted(Gameplay::GridVector from, Gameplay::GridVector to, float duration);
  void OnSlideFinished();
  void OnTranslated();
  void StopDust();
  // Builds a particle template in the scene root at the ball's place.
  void SpawnAtBall(const std::string& templatePath);

  Gameplay::BallModel* model_;
  engine::Ref<engine::Node> scale_;
  engine::Ref<engine::Node> shine_;
  engine::Ref<engine::Node> portalScale_;
  std::shared_ptr<ServiceMenu::DebugOptions> options_;
  const IBallSkins* skins_;
  std::optional<BallBounceConfig> bounce_;
  glm::vec3 baseScale_{1};
  engine::Tween dust_;
  engine::Tween scaleTween_;
  engine::Tween shineTween_;
  engine::ConnectionBag connections_;
};

}  // namespace BW::Screen
