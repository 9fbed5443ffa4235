/*
 * Feeds the node's world position and the frame time to its trail, then removes the node once the
 * trail finishes.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

void TrailRenderer::OnEnable() {
  // Gives LastSampleTime() a current value before the first LateUpdate.
  if (auto* loop = FrameLoop::Current()) now_ = loop->Time().time;
}

void TrailRenderer::Detach() {
  GetNode().SetParent(nullptr, true);
  trail_.Detach();
}

void TrailRenderer::LateUpdate(const FrameTime& time) {
  now_ = time.time;
  trail_.Update(GetNode().Position(), now_);
  // The check avoids a second destroy request.
  if (trail_.Finished() && !GetNode().IsDestroyRequested()) GetScene().Destroy(GetNode());
}

}  // namespace engine
