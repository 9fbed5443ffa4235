/*
 * Plans a frame's meshes, particles and UI but issues no drawing, keeping the counts and the UI
 * plan until the next Render.
 */
#include "engine/render/RecordingRenderer.h"

#include <algorithm>

namespace engine {

std::size_t RecordingRenderer::ParticleDrawCalls(const ParticleSystem& system) {
  std::vector<const Texture*> seen;
  for (const Particle& p : system.Particles()) {
    const Texture* texture = system.TextureOf(p).get();
    // Textures are told apart by address, so equal pictures in separate objects count twice, and
    // all null textures count once.
    if (std::find(seen.begin(), seen.end(), texture) == seen.end()) seen.push_back(texture);
  }
  return seen.size();
}

void RecordingRenderer::Render(const RenderFrame& frame) {
  ++frames_;
  // Reset first, so a frame without a camera reports zero, not the previous counts.
  lastMeshCalls_ = lastParticleCalls_ = 0;
  if (frame.camera) {
    meshOrder_.Build(frame);
    lastMeshCalls_ = meshOrder_.opaque.size() + meshOrder_.blended.size();
    for (const auto& trail : frame.trails) lastMeshCalls_ += trail.mesh && trail.material ? 1 : 0;
    for (const ParticleSystem* system : frame.particles) lastParticleCalls_ += ParticleDrawCalls(*system);
  }
  batcher_.Plan(frame.ui, uiPlan_);
}

}  // namespace engine
