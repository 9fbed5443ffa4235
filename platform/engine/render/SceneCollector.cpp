/*
 * Gathers what one frame draws by querying the scene once per component type and skipping whatever
 * is inactive or has nothing to show. The frame receives pointers into the components rather than
 * copies of cameras, meshes or particle systems, so those must outlive its use.
 */
#include "engine/render/SceneCollector.h"

#include "engine/render/LightSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"

namespace engine {

// On equal depth the later camera found wins, because of >=: depths 0, 5, 5 select the third.
SceneCamera* SceneCollector::MainCamera(const Scene& scene) {
  SceneCamera* best = nullptr;
  for (auto* camera : scene.FindComponents<SceneCamera>())
    if (camera->IsActiveAndEnabled() && (!best || camera->Depth() >= best->Depth())) best = camera;
  return best;
}

void SceneCollector::Collect(Scene& scene, RenderFrame& frame, int widthPx, int heightPx) {
  frame.Clear();
  frame.widthPx = widthPx;
  frame.heightPx = heightPx;
  if (auto* camera = MainCamera(scene)) {
    // GetCamera syncs the pose from the node; GetCameraNoSync could hand the frame an older one.
    Camera& c = camera->GetCamera();
    c.SetViewport(widthPx, heightPx);
    frame.camera = &c;
    frame.clearColor = c.ClearColor();
  }
  for (auto* light : scene.FindComponents<LightSource>())
    if (light->IsActiveAndEnabled()) {
      // The frame holds a single light, so the first active one found is used and the rest are
      // ignored.
      frame.light = light->Resolved();
      break;
    }
  for (auto* renderer : scene.FindComponents<MeshRenderer>()) {
    if (!renderer->IsActiveAndEnabled() || !renderer->GetMesh() || renderer->GetMesh()->Empty() || !renderer->GetMaterial())
      continue;
    frame.meshes.push_back({renderer->GetMesh().get(), renderer->GetMaterial().get(), renderer->GetNode().LocalToWorldMatrix()});
  }
  for (auto* trail : scene.FindComponents<TrailRenderer>()) {
    if (!trail->IsActiveAndEnabled() || !trail->GetTrail().GetMaterial()) continue;
    // Ages are measured at the trail's own last sample, the clock its points were stamped with.
    // The mesh belongs to the trail and is rewritten by its next BuildMesh.
    const Mesh& mesh = trail->GetTrail().BuildMesh(trail->LastSampleTime());
    // Ribbon vertices are already in world space, hence the identity matrix.
    if (!mesh.Empty()) frame.trails.push_back({&mesh, trail->GetTrail().GetMaterial().get(), glm::mat4(1)});
  }
  for (auto* emitter : scene.FindComponents<ParticleEmitter>())
    if (emitter->IsActiveAndEnabled() && emitter->System().ParticleCount() > 0 && !emitter->GetNode().GetComponentInParent<Canvas>())
      frame.particles.push_back(&emitter->System());  // canvas particles are drawn with the UI
}

}  // namespace engine
