#pragma once
// Where the boot's own popups (the terms of use, the consent form) are made: under a node that
// outlives the boot scene and draws above the splash. The node's scene must inject from the
// project container, so the popups' components get their services.

#include <string_view>

#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "utilities/logging/DevLog.h"

namespace BW::Boot {

class BootPopupLayer {
 public:
  explicit BootPopupLayer(engine::Node& parent) : parent_(parent.GetRef()) {}

  // The popup built from the template at `path`, or nullptr (logged) when it cannot be made.
  engine::Node* Instantiate(std::string_view path) const {
    engine::Node* parent = parent_.Get();
    if (!parent) {
      Utilities::DevLog::Error("The boot's popup layer is gone; cannot show " + std::string(path));
      return nullptr;
    }
    return parent->GetScene().Instantiate(path, parent);
  }

 private:
  engine::Ref<engine::Node> parent_;
};

}  // namespace BW::Boot
