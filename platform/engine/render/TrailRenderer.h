#pragma once
// A ribbon trail following its node. Sampled in LateUpdate on the scaled clock, after everything
// has moved. Detach() moves the node to the scene root (keeping its world pose), stops emitting and
// destroys the node once the ribbon has faded out.

#include "engine/render/Trail.h"
#include "engine/scene/Component.h"

namespace engine {

class TrailRenderer : public Component {
 public:
  Trail& GetTrail() { return trail_; }
  const Trail& GetTrail() const { return trail_; }
  bool Emitting() const { return trail_.Emitting(); }
  void SetEmitting(bool emitting) { trail_.SetEmitting(emitting); }
  void Clear() { trail_.Clear(); }
  void Detach();
  // The scaled time of the last sample; the ribbon's fade is measured against it.
  double LastSampleTime() const { return now_; }

 protected:
  void OnEnable() override;
  void LateUpdate(const FrameTime& time) override;

 private:
  Trail trail_;
  double now_ = 0;
};

}  // namespace engine
