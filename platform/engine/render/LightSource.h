#pragma once
// The scene's one directional light on a node, for the lit shader.

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine {

// The scene's directional light: it shines along the node's forward (+z) axis.
class LightSource : public Component {
 public:
  DirectionalLight& Light() { return light_; }
  // The light with its direction taken from the node.
  DirectionalLight Resolved() const {
    DirectionalLight l = light_;
    l.direction = GetNode().Forward();
    return l;
  }

 private:
  DirectionalLight light_;
};

}  // namespace engine
