#pragma once
// The view of a button tile: its look says whether it is down, has been pressed, or is up and
// blocking; while up, its cap rises slowly over the time the button stays up, and when the button
// drops the cap goes back to where it started, however far it had risen.

#include <memory>

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "gameplay/ButtonTileModel.h"
#include "screen/feedback/IFeedbackService.h"
#include "screen/tiles/TileStateView.h"
#include "servicemenu/DebugOptions.h"

namespace BW::Screen {

class ButtonTile : public engine::Component {
 public:
  enum class State { Normal = 0, Passed = 1, Activated = 2 };

  // Seconds the cap takes to settle back once the button drops.
  static constexpr double kDropTime = 0.15;

  // `animatedTransform` is the cap that rises by `animatedOffset` (its height now is its rest
  // height); `options` give the rise time, read at each rise; `stateView` and `feedback` may be null.
  ButtonTile(std::shared_ptr<Gameplay::ButtonTileModel> model, std::shared_ptr<ServiceMenu::DebugOptions> options,
             IFeedbackService* feedback, TileStateView* stateView, engine::Node* animatedTransform,
             float animatedOffset = 0.3f);

  State GetState() const;
  const Gameplay::ButtonTileModel& Model() const { return *model_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowState();
  void MoveCap(float height, double seconds, bool linear);

  std::shared_ptr<Gameplay::ButtonTileModel> model_;
  std::shared_ptr<ServiceMenu::DebugOptions> options_;
  IFeedbackService* feedback_;
  TileStateView* stateView_;
  engine::Node* animatedTransform_;
  float animatedOffset_;
  float restHeight_;
  engine::ConnectionBag connections_;
};

}  // namespace BW::Screen
