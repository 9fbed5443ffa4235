#pragma once
// Shows one look per state of a tile: the node of the current state is active, the others are not.
// A state without a node shows none of them. The tile views set the state from their model.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace BW::Screen {

class TileStateView : public engine::Component {
 public:
  // One node per state, in the states' numeric order; nodes may be null.
  explicit TileStateView(std::vector<engine::Node*> looks) : looks_(std::move(looks)) {}

  int State() const { return state_; }
  void SetState(int state) {
    state_ = state;
    for (std::size_t i = 0; i < looks_.size(); ++i)
      if (looks_[i]) looks_[i]->SetActive(static_cast<int>(i) == state);
  }

 private:
  std::vector<engine::Node*> looks_;
  int state_ = -1;
};

}  // namespace BW::Screen
