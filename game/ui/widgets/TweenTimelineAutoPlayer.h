#pragma once
// Starts its node's tween timeline by itself, once in its life, at the moment chosen.

#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {
class TweenTimeline;
}

namespace BW::Ui {

enum class PlayTrigger { None = -1, Created = 0, Enabled = 1, FirstFrame = 2, Yield = 3 };

class TweenTimelineAutoPlayer final : public engine::Component {
 public:
  explicit TweenTimelineAutoPlayer(PlayTrigger trigger = PlayTrigger::Enabled, int loopCount = 1)
      : playTrigger(trigger), loops(loopCount) {}
  PlayTrigger playTrigger;
  int loops;

  bool Started() const { return started_; }

 protected:
  void Awake() override;
  void OnEnable() override { TryPlay(PlayTrigger::Enabled); }
  void Start() override { TryPlay(PlayTrigger::FirstFrame); }
  void Update(const engine::FrameTime& time) override;

 private:
  void TryPlay(PlayTrigger trigger);

  engine::TweenTimeline* timeline_ = nullptr;
  bool started_ = false;
  // The frame of Start, to play one frame later.
  std::uint64_t firstFrame_ = 0;
  bool firstFrameSeen_ = false;
};

}  // namespace BW::Ui
