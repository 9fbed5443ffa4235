#pragma once
// The view of an extra-ball tile: it goes away with the tile the moment a ball collects it.

#include <memory>

#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "gameplay/X3TileModel.h"

namespace BW::Screen {

class X3Tile : public engine::Component {
 public:
  explicit X3Tile(std::shared_ptr<Gameplay::X3TileModel> model) : model_(std::move(model)) {}

  const Gameplay::X3TileModel& Model() const { return *model_; }

 protected:
  void OnEnable() override {
    // A view built after the tile was taken has nothing to show.
    if (model_->IsCollected()) {
      GetScene().Destroy(GetNode());
      return;
    }
    collected_ = model_->Collected.Connect([this](Gameplay::X3TileModel&) { GetScene().Destroy(GetNode()); });
  }
  void OnDisable() override { collected_.Disconnect(); }

 private:
  std::shared_ptr<Gameplay::X3TileModel> model_;
  engine::ScopedConnection collected_;
};

}  // namespace BW::Screen
