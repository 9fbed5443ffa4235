/*
 * Listens to the UI controller's popup signals between OnEnable and OnDisable, and tweens the clip
 * on its own node when the reported name matches.
 */
#include "screen/hud/PopupAnimationTrigger.h"

#include "utilities/animation/AnimationClipTweenExtensions.h"

namespace BW::Screen {

PopupAnimationTrigger::PopupAnimationTrigger(std::shared_ptr<const engine::AnimationClip> clip, std::string popupName,
                                             std::shared_ptr<Ui::IUiController> ui)
    : clip_(std::move(clip)), popupName_(std::move(popupName)), ui_(std::move(ui)) {}

void PopupAnimationTrigger::OnEnable() {
  if (!ui_ || !clip_) return;
  connections_ += ui_->PopupOpened.Connect([this](const std::string& name) {
    // The link ties the tween to the node, so it does not outlive what it animates.
    if (name == popupName_) Utilities::AnimationClipTweenExtensions::TweenSample(clip_, GetNode()).SetLink(GetNode());
  });
  connections_ += ui_->PopupClosed.Connect([this](const std::string& name) {
    if (name == popupName_) Utilities::AnimationClipTweenExtensions::TweenSampleReverse(clip_, GetNode()).SetLink(GetNode());
  });
}

// Drops both connections, but does not stop a tween already started.
void PopupAnimationTrigger::OnDisable() { connections_ = {}; }

}  // namespace BW::Screen
