#pragma once
// A camera on a scene node: the node's world position and rotation are the camera's pose, synced
// before each frame is drawn (and on demand, so conversions made during an update are current).

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine {

class SceneCamera : public Component {
 public:
  // The camera with its pose taken from the node now.
  Camera& GetCamera() {
    camera_.SetPose(GetNode().Position(), GetNode().Rotation());
    return camera_;
  }
  const Camera& GetCameraNoSync() const { return camera_; }
  // Cameras draw in ascending depth; the highest depth is the main one.
  int Depth() const { return depth_; }
  void SetDepth(int depth) { depth_ = depth; }

 private:
  Camera camera_;
  int depth_ = 0;
};

}  // namespace engine
