#pragma once
// Plays an animation on its own node while a named popup is open: forwards when the popup opens,
// backwards when it closes. The name must match exactly (letter case included).

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Component.h"
#include "ui/IUiController.h"

namespace BW::Screen {

class PopupAnimationTrigger : public engine::Component {
 public:
  PopupAnimationTrigger(std::shared_ptr<const engine::AnimationClip> clip, std::string popupName,
                        std::shared_ptr<Ui::IUiController> ui);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<const engine::AnimationClip> clip_;
  std::string popupName_;
  std::shared_ptr<Ui::IUiController> ui_;
  engine::ConnectionBag connections_;
};

}  // namespace BW::Screen
