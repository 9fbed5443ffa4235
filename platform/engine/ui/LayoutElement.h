#pragma once
// Per-child layout wishes read by layout groups: leave it out of the layout, or a preferred size
// (negative: none; the child's own size is used).

#include "engine/scene/Component.h"

namespace engine {

class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float preferredWidth = -1;
  float preferredHeight = -1;
};

}  // namespace engine
