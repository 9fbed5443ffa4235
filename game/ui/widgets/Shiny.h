#pragma once
// The glint that runs along a fill while it grows: an observer of the fill's animation that keeps
// a glint image filled as far as the fill and sweeps its angle mask from a quarter turn before the
// old fill edge to the new one, fading the glint by a curve over the animation.

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "ui/widgets/FillValueAdapter.h"

namespace engine {
class Image;
}

namespace BW::Ui {

class AngleMaskModifier;

class Shiny final : public engine::Component, public FillValueAdapter::IDoFillObserver {
 public:
  engine::Image* shinyEffect = nullptr;
  // The glint's alpha over the animation's progress.
  // By default it shows quickly, holds and goes out as the fill arrives.
  engine::AnimationCurve fadeCurve{{{0, 0, 5, 5}, {0.2f, 1, 0, 0}, {0.8f, 1, 0, 0}, {1, 0, -5, -5}}};

  void FillValueStarted(const Context& context) override;
  void FillUpdated(float updateProgress) override;

  float FromFactor() const { return fromFactor_; }
  float ToFactor() const { return toFactor_; }

 protected:
  void Awake() override { FindMask(); }

 private:
  // The mask on the glint's node; looked for again while missing (the glint may be set after waking).
  AngleMaskModifier* FindMask();

  AngleMaskModifier* maskModifier_ = nullptr;
  float fromFactor_ = 0;
  float toFactor_ = 0;
  FillValueAdapter* fillValueAdapter_ = nullptr;
};

}  // namespace BW::Ui
