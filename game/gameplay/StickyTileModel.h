#pragma once
// A sticky tile: every slide that enters it stops there. Passed once, the first time a slide
// reports its cell. Owned by the game model; the tile view observes Passed.

#include "engine/core/Signal.h"
#include "gameplay/GridVector.h"

namespace BW::Gameplay {

class StickyTileModel {
 public:
  explicit StickyTileModel(GridVector position) : position_(position) {}

  GridVector Position() const { return position_; }
  bool IsPassed() const { return isPassed_; }
  // The first call marks the tile passed and raises Passed; later calls do nothing.
  void Pass() {
    if (isPassed_) return;
    isPassed_ = true;
    Passed();
  }

  engine::Signal<> Passed;

 private:
  GridVector position_;
  bool isPassed_ = false;
};

}  // namespace BW::Gameplay
