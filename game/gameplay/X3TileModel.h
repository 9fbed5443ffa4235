#pragma once
// An extra-ball tile: a slide stops on it while it is listed; when the slide ends there it is
// collected, adds up to two balls and leaves the model's list. Owned by the game model; the tile
// view observes Collected.

#include "engine/core/Signal.h"
#include "gameplay/GridVector.h"

namespace BW::Gameplay {

class X3TileModel {
 public:
  explicit X3TileModel(GridVector position) : position_(position) {}

  GridVector Position() const { return position_; }
  bool IsCollected() const { return isCollected_; }
  void Collect() {
    isCollected_ = true;
    Collected(*this);
  }

  engine::Signal<X3TileModel&> Collected;

 private:
  GridVector position_;
  bool isCollected_ = false;
};

}  // namespace BW::Gameplay
