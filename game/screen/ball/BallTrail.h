#pragma once
// The ball's ribbon. The template trail never draws; a copy of it under the same parent does. At a
// portal jump the copy is left where it is, to fade out and go, and a fresh copy starts at the
// exit, so no streak joins the two portals.

#include <memory>

#include "engine/render/TrailRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "screen/ball/BallMovement.h"

namespace BW::Screen {

class BallTrail : public engine::Component {
 public:
  // The movement and the template live on the ball with this component.
  BallTrail(BallMovement& movement, engine::TrailRenderer& source) : movement_(&movement), source_(source.GetRef<engine::TrailRenderer>()) {}

  // Sets the material on the template and on the copy drawing now.
  void SetMaterial(std::shared_ptr<engine::Material> material);
  // The copy drawing now; null before the component is enabled.
  engine::TrailRenderer* Current() const { return current_.Get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override { beforeTranslated_.Disconnect(); }

 private:
  void MakeCopy();

  BallMovement* movement_;
  engine::Ref<engine::TrailRenderer> source_;
  engine::Ref<engine::TrailRenderer> current_;
  engine::ScopedConnection beforeTranslated_;
};

}  // namespace BW::Screen
