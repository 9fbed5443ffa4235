#pragma once
// A full-screen, invisible input blocker any code can switch on and off: an overlay canvas at
// sorting order 1000 whose clear image takes every pointer event meant for UI below it (and so
// makes every touch count as over the UI). Made on first use in the active scene; never destroyed
// here. If its scene goes, the next On() makes a new one.

#include "engine/scene/Ref.h"

namespace engine {
class Node;
}

namespace BW::Utilities {

class LockScreen {
 public:
  LockScreen() = delete;
  static void On();
  static void Off();
  // The blocker's node, or nullptr before the first On().
  static engine::Node* Locker() { return locker_.Get(); }

 private:
  static inline engine::Ref<engine::Node> locker_;
};

}  // namespace BW::Utilities
