#pragma once
// The multiplier strip: a cursor that keeps moving along it and the areas it selects. The cursor's
// place is a pure function of how long it has run (paused time does not count), so a paused cursor
// resumes from where it stopped.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/multiplier/Multiplier.h"

namespace BW::Ui::Multiply {

// One area of the strip.
class MultiplyFactorArea final : public engine::Component {
 public:
  Multiplier multiplier = Multiplier::x1_5;

  engine::Rect GetWorldRect() const;
  // Left and bottom edges inside, right and top edges outside.
  bool Contains(glm::vec2 point) const;
  void OnHover(bool hovered);
  bool IsHovered() const { return isHovered_; }

 protected:
  void Awake() override;

 private:
  engine::RectTransform* rect_ = nullptr;
  bool isHovered_ = false;
};

// How the curve's input repeats past its first unit.
enum class CurveWrap { Clamp, Loop, PingPong };

class MultiplierCursor final : public engine::Component {
 public:
  // Maps the cursor's phase to the clip's normalised time.
  engine::AnimationCurve movementCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  CurveWrap curveWrap = CurveWrap::PingPong;
  // Seconds per unit of curve input.
  float loopDuration = 1.0f;
  // The point of the cursor that selects an area.
  engine::Ref<engine::RectTransform> indexPoint;
  // Moves the cursor along the strip; sampled on this node.
  std::shared_ptr<engine::AnimationClip> clip;

  glm::vec2 IndexPoint() const;
  double ElapsedTime() const { return elapsedTime_; }

 protected:
  void Start() override;
  void Update(const engine::FrameTime& time) override;

 private:
  void Pose();
  double elapsedTime_ = 0;
};

// The cursor's clip along the strip: the node's anchored x from `fromX` to `toX` over one second.
std::shared_ptr<engine::AnimationClip> StripClip(float fromX, float toX);

class MultiplyWidget final : public engine::Component {
 public:
  engine::Ref<MultiplierCursor> cursor;
  // In priority order: where areas overlap the earlier one wins.
  std::vector<engine::Ref<MultiplyFactorArea>> multiplyAreas;

  MultiplyFactorArea* HoveredArea() const { return hoveredArea_.Get(); }
  // None until the cursor first entered an area.
  std::optional<Multiplier> CurrentMultiplier() const;
  // Stops the cursor where it is; it keeps its selection.
  void Pause();
  void Unpause();

  engine::Signal<MultiplyFactorArea&> OnMultiplierChanged;

 protected:
  // After the cursor moved this frame.
  void LateUpdate(const engine::FrameTime& time) override;

 private:
  engine::Ref<MultiplyFactorArea> hoveredArea_;
};

// Shows the sprite paired with the selected multiplier.
class MultiplierIcon final : public engine::Component {
 public:
  struct MultiplierSpritePair {
    Multiplier multiplier;
    std::string icon;
    // What a text shows in place of the picture.
    std::string caption;
  };
  std::vector<MultiplierSpritePair> multiplierSpritePairs;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> caption;

  void RefreshIcon(Multiplier multiplier);
};

}  // namespace BW::Ui::Multiply
