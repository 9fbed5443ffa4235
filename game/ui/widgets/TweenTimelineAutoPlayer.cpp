#include "ui/widgets/TweenTimelineAutoPlayer.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenTimeline.h"

namespace BW::Ui {

void TweenTimelineAutoPlayer::Awake() {
  timeline_ = GetNode().GetComponent<engine::TweenTimeline>();
  TryPlay(PlayTrigger::Created);
}

void TweenTimelineAutoPlayer::Update(const engine::FrameTime& time) {
  // Update runs in the frame of Start too; the frame after it is the Yield moment.
  if (!firstFrameSeen_) {
    firstFrameSeen_ = true;
    firstFrame_ = time.frameCount;
  } else if (time.frameCount > firstFrame_) {
    TryPlay(PlayTrigger::Yield);
  }
}

void TweenTimelineAutoPlayer::TryPlay(PlayTrigger trigger) {
  if (started_ || trigger != playTrigger) return;
  started_ = true;
  if (!timeline_) timeline_ = GetNode().GetComponent<engine::TweenTimeline>();
  if (!timeline_) {
    engine::LogError("TweenTimelineAutoPlayer on " + GetNode().Name() + " has no timeline to play");
    return;
  }
  timeline_->Play().SetLoops(loops);
}

}  // namespace BW::Ui
