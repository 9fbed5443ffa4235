#pragma once
// The view of a sticky tile: its look says whether a ball has been held there yet. It shows the
// state of its model whenever it is enabled, so a rebuilt view never disagrees with the model.

#include <memory>

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "gameplay/StickyTileModel.h"
#include "screen/tiles/TileStateView.h"

namespace BW::Screen {

class StickyTile : public engine::Component {
 public:
  enum class State { Normal = 0, Passed = 1 };

  StickyTile(std::shared_ptr<Gameplay::StickyTileModel> model, TileStateView* stateView)
      : model_(std::move(model)), stateView_(stateView) {}

  State GetState() const { return model_->IsPassed() ? State::Passed : State::Normal; }
  const Gameplay::StickyTileModel& Model() const { return *model_; }

 protected:
  void OnEnable() override {
    ShowState();
    passed_ = model_->Passed.Connect([this] { ShowState(); });
  }
  void OnDisable() override { passed_.Disconnect(); }

 private:
  void ShowState() {
    if (stateView_) stateView_->SetState(static_cast<int>(GetState()));
  }

  std::shared_ptr<Gameplay::StickyTileModel> model_;
  TileStateView* stateView_;
  engine::ScopedConnection passed_;
};

}  // namespace BW::Screen
