#pragma once
// Per-child layout wishes read by layout groups: leave it out of the layout, or a preferred size
// (negative: none; the child's own size is used). Layouts notice an element added or removed;
// after changing a wish in place call Changed().

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float preferredWidth = -1;
  float preferredHeight = -1;

  // Tells the layouts above that a wish changed.
  void Changed() {
    if (auto* rect = GetNode().GetComponent<RectTransform>()) rect->NotifyPreferredSizeChanged();
  }
};

}  // namespace engine
