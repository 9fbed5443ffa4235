#pragma once
// A single out-and-back swell of a node's scale, on Play or when it first starts.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace BW::Ui::Vfx {

struct UiPunchSettings {
  float Duration = 0.5f;
  float PunchFactor = 0.3f;
};

// The punch every UI effect shares: the scale swells by `factor` on each axis and comes back once,
// linked to `link`. A punch still running on `running` is finished first: a punch started halfway
// through another would take the swollen scale for the one to come back to.
engine::Tween PunchScale(engine::Tween& running, engine::Node& node, float duration, float factor, engine::Node& link);

class UiPunch final : public engine::Component {
 public:
  UiPunchSettings settings;
  // What swells; this node when none is set.
  engine::Ref<engine::Node> target;
  bool playOnStart = false;

  void Play();

 protected:
  void Start() override {
    if (playOnStart) Play();
  }

 private:
  engine::Tween tween_;
};

}  // namespace BW::Ui::Vfx
